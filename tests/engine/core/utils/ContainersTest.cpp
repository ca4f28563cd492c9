/*
 * Tests the utility containers. PointerList removes entries by object identity and survives a
 * boost text-archive round trip, PointerMap's get does not insert, IntPointerMap hands out integer
 * ids that wrap, and Singleton builds its object once. Item is a small serializable payload made
 * by item().
 */
#include <limits>
#include <sstream>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/utils/IntPointerMap.h"
#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/PointerMap.h"
#include "engine/core/utils/Singleton.h"

namespace
{

struct Item
{
    int value = 0;
    // Lets boost archives write and read the one field, which the round-trip test relies on.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& value;
    }
};

typedef boost::shared_ptr<Item> ItemPtr;

ItemPtr item(int value)
{
    auto result = boost::make_shared<Item>();
    result->value = value;
    return result;
}

} // namespace

TEST(PointerList, RemoveErasesEveryEntryOfTheSameObjectAndNothingElse)
{
    utils::PointerList<Item> list;
    ItemPtr a = item(1), b = item(1), empty;
    list.add(a);
    list.add(b);
    list.add(a);
    list.add(empty);
    list.add(empty);

    list.remove(item(1)); // equal value, other object: nothing goes
    EXPECT_EQ(list.size(), 5u);

    // Both entries of a go, leaving b and the two empty pointers.
    list.remove(a);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front(), b);

    // Empty pointers compare equal, so both are removed and only b remains.
    list.remove(empty);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front(), b);
}

TEST(PointerList, RemovingTheLastReferenceDoesNotFreeDuringTheSearch)
{
    utils::PointerList<Item> list;
    list.add(item(7));
    list.add(item(8));
    list.remove(list.front()); // the argument refers into the list itself
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->value, 8);
}

TEST(PointerList, ArchiveRoundTripKeepsLengthAndOrder)
{
    utils::PointerList<Item> written;
    for (int value : {3, 1, 2})
        written.add(item(value));

    std::stringstream stream;
    {
        boost::archive::text_oarchive out(stream);
        out << written;
    }
    utils::PointerList<Item> read;
    boost::archive::text_iarchive in(stream);
    in >> read;

    ASSERT_EQ(read.size(), 3u);
    auto it = read.begin();
    for (int value : {3, 1, 2})
        EXPECT_EQ((*it++)->value, value);
}

TEST(PointerMap, GetOfAnAbsentKeyReturnsEmptyWithoutInserting)
{
    utils::PointerMap<std::string, Item> map;
    map["a"] = item(1);
    EXPECT_EQ(map.get("a")->value, 1);
    // Unlike operator[], get leaves the map at one entry.
    EXPECT_FALSE(map.get("b"));
    EXPECT_EQ(map.size(), 1u);
}

TEST(IntPointerMap, HandsOutIdsFromZeroAndWrapsBeforeTheLargestInt)
{
    utils::IntPointerMap<Item> map;
    EXPECT_EQ(map.add(item(0)), 0);
    EXPECT_EQ(map.add(item(1)), 1);

    map.setLastId(std::numeric_limits<int>::max() - 2);
    // With the last id at max-2 the next is max-1, and the add after it wraps to 0 instead of
    // using max.
    EXPECT_EQ(map.add(item(2)), std::numeric_limits<int>::max() - 1);
    ItemPtr wrapped = item(3);
    EXPECT_EQ(map.add(wrapped), 0);
    EXPECT_EQ(map.get(0), wrapped); // replaced what was under 0

    map.setLastId(-1);
    // A last id of -1 makes the next id 0, as after construction.
    EXPECT_EQ(map.add(item(4)), 0);
}

namespace
{

struct Counted : utils::Singleton<Counted>
{
    static int constructions;
    Counted() { ++constructions; }
};
int Counted::constructions = 0;

} // namespace

TEST(Singleton, EveryCallReturnsTheOneObject)
{
    auto first = Counted::getInstance();
    auto second = Counted::getInstance();
    EXPECT_EQ(first.get(), second.get());
    // Two calls give one construction.
    EXPECT_EQ(Counted::constructions, 1);
}
