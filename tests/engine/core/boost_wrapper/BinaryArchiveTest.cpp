/*
 * Pins the exact bytes that BinaryOArchive writes for a small object graph. It then checks that
 * BinaryIArchive reads those bytes back and refuses altered headers, inconsistent class and object
 * ids, and oversized counts, and that it fails on truncated or bit-flipped data. holderArchive
 * writes one fixed Holder. patched overwrites bytes at a known offset, and reads turns any
 * exception into false.
 */
#include <cstdint>
#include <cstring>
#include <list>
#include <string>

#include <boost/serialization/library_version_type.hpp> // list.hpp needs it first
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/BinaryIArchive.h"
#include "engine/core/boost_wrapper/BinaryOArchive.h"
#include "engine/core/utils/PointerList.h"

using boost_wrapper::BinaryIArchive;
using boost_wrapper::BinaryOArchive;

namespace binary_archive_test
{


struct Node
{
    virtual ~Node() = default;
    std::int32_t value = 0;
    std::string text;
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        // Fields go into the bytes in this order: a 4-byte value, then the text's length and
        // characters.
        archive& value& text;
    }
};

struct Holder
{
    virtual ~Holder() = default;
    boost::shared_ptr<Node> first;
    boost::shared_ptr<Node> second;
    std::list<std::int32_t> ids;
    bool flag = false;
    std::vector<float> weights;
    utils::PointerList<Node> more;
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        // The order of these fields fixes the layout that the offsets below depend on; reordering
        // them moves every offset.
        archive& first& second& ids& flag& weights& more;
    }
};

// The 36 header bytes every archive starts with. The length is given explicitly because the text
// contains zero bytes.
const std::string HEADER("\x16\0\0\0serialization::archive\x0a\0\x04\x04\x04\x08\x01\0\0\0", 36);

// Where the fields of holderArchive() sit.
const std::size_t NODE_CLASS_ID = 46;
// Worked offsets: 36 header bytes + 5 for Holder + 5 for shared_ptr's class information = 46 for
// the 2-byte class id. Tracking is at 48, the 4-byte version at 49 and the object id at 53. After
// the 4-byte value, the text length sits at 61.
const std::size_t NODE_TRACKING = 48;
const std::size_t NODE_VERSION = 49;
const std::size_t NODE_OBJECT_ID = 53;
const std::size_t SECOND_CLASS_ID = 65;
const std::size_t SECOND_OBJECT_ID = 67;
// second's 2-byte class id at 65 and 4-byte object id bring the list count to 71. The 4-byte
// count, 4-byte item version and two 4-byte ints put the flag at 71 + 16 = 87.
const std::size_t LIST_COUNT = 71;
const std::size_t FLAG = 87;
const std::size_t TEXT_LENGTH = 61;

template <class T>
std::string archived(const T& object)
{
    std::string out;
    BinaryOArchive archive(out);
    archive << object;
    return out;
}

std::string holderArchive()
{
    Holder holder;
    holder.first.reset(new Node);
    holder.first->value = 5;
    // second shares first's Node, so the Node is written once and second carries only its class id
    // and object id.
    holder.second = holder.first;
    holder.ids = {1, 2};
    holder.flag = true;
    holder.weights = {0.5f};
    // A separate Node, so it gets object id 1.
    holder.more.add(boost::shared_ptr<Node>(new Node));
    return archived(holder);
}

bool reads(const std::string& bytes)
{
    Holder holder;
    try
    {
        // The archive is constructed inside the try, so a throw from either the constructor or the
        // read gives false.
        BinaryIArchive archive(bytes);
        archive >> holder;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::string patched(std::string bytes, std::size_t at, const std::string& with)
{
    // Overwrites with.size() bytes starting at at, so the archive keeps its length.
    return bytes.replace(at, with.size(), with);
}


TEST(BinaryArchive, WritesTheHeaderAndClassInformation)
{
    // Even an archive of a single int starts with the same header.
    EXPECT_EQ(HEADER, archived(std::int32_t(0)).substr(0, 36));
    const std::string bytes = holderArchive();
    const std::string expected = HEADER +
        std::string("\0\0\0\0\0", 5) +            // Holder: untracked, version 0
        std::string("\0\x01\0\0\0", 5) +          // shared_ptr<Node>: untracked, version 1
        std::string("\x02\0", 2) +                // class id of Node
        std::string("\x01\0\0\0\0", 5) +          // Node: tracked, version 0
        std::string("\0\0\0\0", 4) +              // object id 0
        std::string("\x05\0\0\0\0\0\0\0", 8) +    // value, empty text
        std::string("\x02\0", 2) +                // second: the same class
        std::string("\0\0\0\0", 4) +              // and the same object
        std::string("\x02\0\0\0\0\0\0\0", 8) +    // std::list<int>: no class information; count 2, item version 0
        std::string("\x01\0\0\0\x02\0\0\0", 8) +  // 1, 2
        std::string("\x01", 1) +                  // flag
        std::string("\x01\0\0\0\0\0\0\x3f", 8) +  // std::vector<float>: count 1, then the floats as one block
        std::string("\0\0\0\0\0", 5) +          // the pointer list: its list's class information alone
        std::string("\x01\0\0\0\x01\0\0\0", 8) +  // count 1, item version 1
        std::string("\x02\0\x01\0\0\0", 6) +      // a Node again, object id 1
        std::string("\0\0\0\0\0\0\0\0", 8);     // value 0, empty text
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ('\x01', bytes[FLAG]);
    // The pinned bytes must also read back.
    EXPECT_TRUE(reads(bytes));
}

TEST(BinaryArchive, ReadsBackSharedObjectsOnce)
{
    Holder holder;
    const std::string bytes = holderArchive();
    BinaryIArchive archive(bytes);
    archive >> holder;
    ASSERT_TRUE(holder.first);
    EXPECT_EQ(5, holder.first->value);
    // The shared Node comes back as one object, so both pointers are equal.
    EXPECT_EQ(holder.first, holder.second);
    EXPECT_EQ(std::list<std::int32_t>({1, 2}), holder.ids);
    EXPECT_TRUE(holder.flag);
    ASSERT_EQ(1u, holder.more.size());
    // The pointer list's Node was written as its own object and stays distinct.
    EXPECT_NE(holder.first, holder.more.front());
}

TEST(BinaryArchive, RefusesHeadersOfAnotherLayout)
{
    const std::string bytes = holderArchive();
    struct Case
    {
        std::size_t at;
        std::string with;
    };
    // Each case changes one header field; the library version at 26 is tried both lower and
    // higher.
    const Case cases[] = {
        {0, std::string("\x17", 1)},  // signature length
        {4, "S"},                     // signature
        {26, std::string("\x09", 1)}, // library version
        {26, std::string("\x12", 1)},
        {28, std::string("\x08", 1)}, // size of int
        {29, std::string("\x08", 1)}, // size of long
        {30, std::string("\x08", 1)}, // size of float
        {31, std::string("\x04", 1)}, // size of double
        {32, std::string("\0\0\0\x01", 4)}, // byte order
    };
    for (const Case& c : cases)
        EXPECT_FALSE(reads(patched(bytes, c.at, c.with))) << c.at;
}

TEST(BinaryArchive, RefusesIdsBoostWouldMisuse)
{
    const std::string bytes = holderArchive();
    // Guards the offsets: if the layout shifts, the patches below would hit other fields.
    ASSERT_EQ(std::string("\x02\0", 2), bytes.substr(NODE_CLASS_ID, 2));
    ASSERT_EQ(std::string("\x02\0", 2), bytes.substr(SECOND_CLASS_ID, 2));
    struct Case
    {
        const char* what;
        std::size_t at;
        std::string with;
    };
    const Case cases[] = {
        {"class id past the table", NODE_CLASS_ID, std::string("\x05\0", 2)},
        {"negative class id", NODE_CLASS_ID, std::string("\xFE\xFF", 2)},
        {"class id of another class", NODE_CLASS_ID, std::string("\x00\0", 2)},
        {"new class on a second pointer", SECOND_CLASS_ID, std::string("\x03\0", 2)},
        {"tracking flag not a bool", NODE_TRACKING, std::string("\x02", 1)},
        {"class version newer than ours", NODE_VERSION, std::string("\x01", 1)},
        {"object id that skips", NODE_OBJECT_ID, std::string("\x01", 1)},
        {"reference to no object", SECOND_OBJECT_ID, std::string("\x07", 1)},
        {"count beyond the archive", LIST_COUNT, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"length beyond the archive", TEXT_LENGTH, std::string("\x00\x00\x00\x10", 4)},
        {"bool that is not 0 or 1", FLAG, std::string("\x02", 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(reads(patched(bytes, c.at, c.with))) << c.what;
}

// Under the sanitizers this also shows that nothing a failed read built leaks.
TEST(BinaryArchive, DamagedArchivesFailCleanly)
{
    const std::string bytes = holderArchive();
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(reads(bytes.substr(0, size))) << size;
    // Each bit after the header is flipped. The result is not checked, since some flips can still
    // yield a readable archive; the loop only requires each read to return.
    for (std::size_t at = 36; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            reads(damaged);
        }
}

} // namespace binary_archive_test
