/*
 * Checks how SteamId packs account id, instance, type and universe into one 64-bit value and back,
 * and which types and universes count as valid.
 */
#include <gtest/gtest.h>

#include "engine/core/steam/SteamId.h"

using steam::SteamId;

TEST(SteamId, FieldsSitWhereSteamPutsThem)
{
    const SteamId id(42, 1, SteamId::ACCOUNT_TYPE_INDIVIDUAL, SteamId::UNIVERSE_PUBLIC);
    EXPECT_EQ(0x011000010000002AULL, id.toUint64());
    EXPECT_EQ(42u, id.getAccountId());
    EXPECT_EQ(1u, id.getAccountInstance());
    EXPECT_EQ(1u, id.getAccountType());
    EXPECT_EQ(1u, id.getUniverse());
    EXPECT_EQ(id, SteamId(id.toUint64()));
}

TEST(SteamId, ValidNeedsKnownTypeAndUniverse)
{
    struct Case
    {
        SteamId id;
        bool valid;
    };
    // The cases probe the edges: types 1 and 10 and universes 1 and 4 pass, while types 0 and 11,
    // universes 0 and 5, and the default id fail.
    const Case cases[] = {
        {SteamId(), false},
        {SteamId(7, 1, 1, 1), true},
        {SteamId(7, 0, 10, 4), true},
        {SteamId(7, 1, 0, 1), false},
        {SteamId(7, 1, 11, 1), false},
        {SteamId(7, 1, 1, 0), false},
        {SteamId(7, 1, 1, 5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, c.id.isValid()) << c.id.toUint64();
}
