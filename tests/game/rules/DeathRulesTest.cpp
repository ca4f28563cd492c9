// Kills that reach the death system through the game client's rules: only
// the monster's player may ask the host, and nobody but the host may tell.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/ObserverPlaces.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "rules/RulesFixture.h"

namespace
{

// A hosted session where the spectrum is the monster and two survivors live, with the end-game
// handler and the death system observing the client.
class DeathRulesTest : public rules_test::RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        facts->alive = {tolvek::SURVIVOR_0, tolvek::SURVIVOR_1};
        facts->monster = tolvek::SPECTRUM;
        facts->monsterController = 2;
        client->setSessionFacts(facts);
        client->addObserver(endGame, tolvek::observer_place::END_GAME_HANDLER);
        client->addObserver(death, tolvek::observer_place::DEATH_SYSTEM);
        hostSession();
        loadStage();
        addSurvivor(tolvek::SURVIVOR_0, 0);
        addSurvivor(tolvek::SURVIVOR_1, -1);
    }

    // The other player's packet, through the client's rules to the observers.
    template <class T>
    void arrive(boost::shared_ptr<T> message)
    {
        // The packet comes from the other player's port, and one 1/60 s step lets the client's
        // rules pass or drop it before the observers see it.
        client->onPeerPacket(session_harness::udp(message, session_harness::address(otherPort())));
        client->handle(1.0f / 60);
    }

    boost::shared_ptr<session_harness::FakeFacts> facts = boost::make_shared<session_harness::FakeFacts>();
};

TEST_F(DeathRulesTest, WhatAPeerMaySendDecidesWhetherAnyoneDies)
{
    struct Case
    {
        const char* name;
        int otherPlays;
        int label;
        bool kills;
    };
    const Case cases[] = {
        {"a survivor's request", tolvek::SURVIVOR_1, tolvek::KillCharacterRequest::LABEL, false},
        {"the host's verdict forged", tolvek::SPECTRUM, tolvek::KillCharacter::LABEL, false},
        {"the end forged", tolvek::SPECTRUM, tolvek::EndGame::LABEL, false},
        {"the monster's request", tolvek::SPECTRUM, tolvek::KillCharacterRequest::LABEL, true},
    };
    for (const Case& one : cases)
    {
        // The local player is row 0 on SURVIVOR_0, and the other player's row takes the case's
        // character.
        facts->rows = {{0, tolvek::SURVIVOR_0}, {OTHER_PLAYER, one.otherPlays}};
        // Only when the other player plays a monster is it named the monster's player; otherwise
        // no player is.
        facts->monsterPlayer = tolvek::isMonster(static_cast<tolvek::CharacterType>(one.otherPlays)) ? OTHER_PLAYER
                                                                                                      : -1;
        // Drops are counted per case, so each refused packet must add exactly one and the accepted
        // one none.
        const int dropsBefore = client->getAuthority().totalDrops();
        if (one.label == tolvek::KillCharacterRequest::LABEL)
            arrive(boost::make_shared<tolvek::KillCharacterRequest>(tolvek::SURVIVOR_0));
        else if (one.label == tolvek::KillCharacter::LABEL)
            arrive(boost::make_shared<tolvek::KillCharacter>(tolvek::SURVIVOR_0, 1));
        else
            arrive(boost::make_shared<tolvek::EndGame>(tolvek::MONSTER_WON));

        // The accepted case comes last, so every earlier case finds SURVIVOR_0 alive.
        EXPECT_EQ(one.kills, !characters->getHuman(tolvek::SURVIVOR_0)) << one.name;
        EXPECT_EQ(one.kills ? 0 : 1, client->getAuthority().totalDrops() - dropsBefore) << one.name;
        // Even the forged EndGame from the monster's player leaves the game running.
        EXPECT_FALSE(endGame->hasEnded()) << one.name;
    }
    // The host told everybody of the one kill it made.
    const auto told = awaitAtOther<tolvek::KillCharacter>();
    ASSERT_TRUE(told);
    EXPECT_EQ(tolvek::SURVIVOR_0, told->victim);
}

} // namespace
