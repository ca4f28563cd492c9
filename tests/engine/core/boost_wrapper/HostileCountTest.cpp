#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/serialization/library_version_type.hpp> // list.hpp needs it first
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "CountedAllocations.h"
#include "HostileCounts.h"
#include "engine/core/utils/PointerList.h"

using test_support::archived;
using test_support::readsAs;

namespace hostile_count_test
{


struct Point
{
    virtual ~Point() = default;
    float x = 0, y = 0, z = 0;
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& x& y& z;
    }
    bool operator==(const Point& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct Node
{
    virtual ~Node() = default;
    std::int32_t value = 0;
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& value;
    }
};

// Every collection shape a record may carry.
struct Shapes
{
    virtual ~Shapes() = default;
    std::vector<std::int64_t> bigs;
    std::vector<Point> points;
    std::vector<boost::shared_ptr<Node>> nodes;
    std::list<std::string> names;
    std::vector<std::string> tags;
    std::vector<bool> flags;
    std::list<Point> path;
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& bigs& points& nodes& names& tags& flags& path;
    }
};

const std::size_t ARCHIVE_BYTES = 64 * 1024;
// The worst honest case sets the bound: a list of empty pointers holds a
// 32-byte list node (40 as glibc's malloc counts it) for each 2-byte null.
const std::size_t MOST_BYTES_HELD_PER_BYTE_READ = 20;
// What the archive itself keeps about classes and objects.
const std::size_t BOOKKEEPING_BYTES = 4096;

struct Row
{
    const char* what;
    std::vector<std::string> archives;
    bool (*read)(const std::string&);
};

// countFromEnd: where the collection's count sits in the archive of an empty one
// (before the item version, when the collection writes one).
template <class T>
Row row(const char* what, std::size_t countFromEnd, const std::string& filler, const std::string& lead = "")
{
    return Row{what, test_support::hostileArchives<T>(countFromEnd, lead, filler, ARCHIVE_BYTES), &readsAs<T>};
}


// A count can claim far more elements than the bytes after it hold. Whatever
// it claims, reading holds no more than a small multiple of the archive's bytes.
TEST(HostileCount, ReadingHoldsASmallMultipleOfTheArchivesBytes)
{
    const std::string nullPointer("\xFF\xFF", 2);
    const std::string pointerClass("\0\x01\0\0\0", 5); // a shared pointer's class: untracked, version 1
    const Row rows[] = {
        row<std::list<std::int32_t>>("list of 32-bit ints", 8, std::string(1, '\0')),
        row<std::vector<std::int32_t>>("vector of 32-bit ints", 4, std::string(1, '\0')),
        row<std::vector<std::int64_t>>("vector of 64-bit ints", 4, std::string(1, '\0')),
        row<std::vector<bool>>("vector of bools", 4, std::string(1, '\0')),
        row<std::vector<Point>>("vector of records", 8, std::string(1, '\0')),
        row<std::list<Point>>("list of records", 8, std::string(1, '\0')),
        row<std::vector<boost::shared_ptr<Node>>>("vector of shared pointers", 8, nullPointer, pointerClass),
        row<utils::PointerList<Node>>("pointer list", 8, nullPointer, pointerClass),
        row<std::list<std::string>>("list of strings", 8, std::string(1, '\0')),
        row<std::vector<std::string>>("vector of strings", 8, std::string(1, '\0')),
        row<std::string>("string", 4, std::string(1, '\0')),
    };
    for (const Row& row : rows)
    {
        std::size_t most = 0;
        for (const std::string& bytes : row.archives)
        {
            row.read(bytes); // Boost's first use of a class allocates for good
            test_support::CountedAllocations count;
            row.read(bytes);
            most = std::max(most, count.peakBytes());
        }
        EXPECT_LE(most, MOST_BYTES_HELD_PER_BYTE_READ * ARCHIVE_BYTES + BOOKKEEPING_BYTES)
            << row.what << ": " << most << " bytes held for " << ARCHIVE_BYTES;
    }
}

TEST(HostileCount, EveryCollectionShapeReadsBackWhatWasWritten)
{
    Shapes written;
    written.bigs = {1LL << 40, -1};
    written.points = {Point(), Point()};
    written.points[1].y = 2;
    written.nodes = {boost::shared_ptr<Node>(new Node), nullptr};
    written.nodes[0]->value = 7;
    written.nodes.push_back(written.nodes[0]);
    written.names = {"a", "", "ccc"};
    written.tags = {"x"};
    written.flags = {true, false, true};
    written.path = {Point()};
    written.path.front().z = -1;

    Shapes read;
    const std::string bytes = archived(written);
    boost_wrapper::BinaryIArchive archive(bytes);
    archive >> read;
    EXPECT_EQ(written.bigs, read.bigs);
    EXPECT_EQ(written.points, read.points);
    ASSERT_EQ(3u, read.nodes.size());
    EXPECT_EQ(7, read.nodes[0]->value);
    EXPECT_FALSE(read.nodes[1]);
    EXPECT_EQ(read.nodes[0], read.nodes[2]);
    EXPECT_EQ(written.names, read.names);
    EXPECT_EQ(written.tags, read.tags);
    EXPECT_EQ(written.flags, read.flags);
    EXPECT_EQ(written.path, read.path);
}

} // namespace hostile_count_test
