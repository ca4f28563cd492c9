// Deaths decided by the host and applied alike on every copy, and the bodies
// a late joiner receives.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/DeadCharacters.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/GameEnded.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/rules/Item.h"
#include "game/rules/KillStatistics.h"
#include "rules/RulesFixture.h"

namespace
{

// Stands in for the kill statistics and records each victim it is asked to count.
class CountingKills : public tolvek::KillStatistics
{
public:
    void recordKillStats(tolvek::CharacterType victim) override { victims.push_back(victim); }
    std::vector<int> victims;
};

class PlainMonster : public tolvek::Monster
{
public:
    using Monster::Monster;
    // Reports the BLIND kind, the monster kind used as the local player in the tables below.
    int getKind() const override { return tolvek::Monster::BLIND; }
};

class DeathSystemTest : public rules_test::RulesFixture
{
protected:
    // The monster in play, whose attack clip other copies see at each kill.
    boost::shared_ptr<tolvek::Attack> addMonster()
    {
        // Loads the first monster type's entity and gives it only an idle clip and an attack clip,
        // enough for the attack to have an animation.
        const boost::shared_ptr<old_entities::Actor> actor =
            tolvek::loadCharacterEntity(tolvek::Monster::FIRST_MONSTER_TYPE);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        auto names = boost::make_shared<generic_character::CharacterAnimationNames>();
        names->idle = names->crouchedIdle = "idle";
        auto actions =
            generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester()).create(data, names);
        auto monsterActions = boost::make_shared<tolvek::MonsterActions>();
        monsterActions->attack = boost::make_shared<tolvek::Attack>(
            data, "attack", engine->getPhysicsSystem(), engine->getGraphicsSystem()->getCamera());
        characters->setMonster(boost::make_shared<PlainMonster>(data, actions, monsterActions));
        return monsterActions->attack;
    }

    void SetUp() override
    {
        RulesFixture::SetUp();
        death->setKillStatistics(kills);
        // Reads isSilentDeath inside the died handler, because the flag reads false once the kill
        // has finished.
        death->connectDied([this](boost::shared_ptr<tolvek::Human> human) {
            died.push_back(human->getType());
            silent.push_back(death->isSilentDeath());
        });
    }

    boost::shared_ptr<CountingKills> kills = boost::make_shared<CountingKills>();
    std::vector<int> died;
    // Whether each death, as its slots saw it, was a leaver's.
    std::vector<bool> silent;
};

TEST_F(DeathSystemTest, TheHostsKillGoesToEveryoneWithItsLivesAndTheBodyGetsTheFirstId)
{
    hostSession();
    loadStage();
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);
    addSurvivor(tolvek::SURVIVOR_2, 2);

    // On the host the request is decided at once: the victim is removed, a body is made and a
    // KillCharacter goes out, here carrying 1 life.
    death->requestKill(tolvek::SURVIVOR_1);

    const auto sent = awaitAtOther<tolvek::KillCharacter>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(tolvek::SURVIVOR_1, sent->victim);
    EXPECT_EQ(1, sent->lives);
    EXPECT_FALSE(characters->getHuman(tolvek::SURVIVOR_1));
    ASSERT_TRUE(characters->getDeadHumans().get(tolvek::CharacterHandler::FIRST_BODY_ID));
    EXPECT_EQ(std::vector<int>{tolvek::SURVIVOR_1}, died);
    // Outside life mode the dead survivor is added to the players' dead list; the life-mode test
    // below expects that list empty.
    EXPECT_EQ(std::vector<tolvek::CharacterType>{tolvek::SURVIVOR_1}, players->deadSurvivors);
    // One survivor lives on: the game goes on.
    EXPECT_FALSE(endGame->hasEnded());
    EXPECT_EQ(std::vector<std::string>{"Player Bob died!"}, messages);
}

// Who the local player is decides the text and whether the kill is counted.
TEST_F(DeathSystemTest, TheDeathMessageAndTheKillCountDependOnTheLocalPlayer)
{
    struct Case
    {
        tolvek::CharacterType local;
        std::vector<std::string> messages;
        std::vector<int> counted;
    };
    // Reading the rows: only the victim's own player sees "You died!", and the kill is counted
    // only when the local player is the monster; a local RANDOM_CHARACTER counts nothing.
    const Case cases[] = {
        {tolvek::SURVIVOR_2, {"You died!"}, {}},
        {tolvek::SURVIVOR_0, {"Player Cid died!"}, {}},
        {tolvek::BLIND, {"Player Cid died!"}, {tolvek::SURVIVOR_2}},
        {tolvek::RANDOM_CHARACTER, {"Player Cid died!"}, {}},
    };
    hostSession();
    for (const Case& one : cases)
    {
        // The stage is loaded again for each case, and the messages and counts cleared, so each
        // case checks only its own kill.
        loadStage();
        messages.clear();
        kills->victims.clear();
        addSurvivor(tolvek::SURVIVOR_0, -1);
        addSurvivor(tolvek::SURVIVOR_2, 2);
        play(one.local);

        death->kill(tolvek::SURVIVOR_2, false);

        EXPECT_EQ(one.messages, messages) << one.local;
        EXPECT_EQ(one.counted, kills->victims) << one.local;
        // A silent death says nothing and counts nothing.
        death->kill(tolvek::SURVIVOR_0, true);
        EXPECT_EQ(one.messages, messages) << one.local;
        EXPECT_EQ(one.counted, kills->victims) << one.local;
        EXPECT_FALSE(characters->getHuman(tolvek::SURVIVOR_0));
        // The last two died-signal entries are SURVIVOR_2's normal death and SURVIVOR_0's silent
        // one.
        EXPECT_EQ((std::vector<bool>{false, true}), std::vector<bool>(silent.end() - 2, silent.end()));
        EXPECT_FALSE(death->isSilentDeath());
        // Player 2's character is cleared before the next case adds SURVIVOR_2 for player 2 again.
        players->players[2]->character = tolvek::NO_CHARACTER;
    }
}

TEST_F(DeathSystemTest, AClientAsksTheHostAndKillsOnlyOnTheHostsWord)
{
    joinSession(2);
    loadStage();
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);
    addSurvivor(tolvek::SURVIVOR_3, 3);
    play(tolvek::SPECTRUM);

    // As a client the request goes to the host, and the victim stays alive until the host's
    // KillCharacter comes back.
    death->requestKill(tolvek::SURVIVOR_1);
    const auto request = awaitAtOther<tolvek::KillCharacterRequest>();
    ASSERT_TRUE(request);
    EXPECT_EQ(tolvek::SURVIVOR_1, request->victim);
    EXPECT_TRUE(characters->getHuman(tolvek::SURVIVOR_1));

    // The host's pool ran out: -1 counts as none rather than failing.
    receive(boost::make_shared<tolvek::KillCharacter>(tolvek::SURVIVOR_1, -1), *death);
    // The lives read 0, and the kill is counted because the local player plays the spectrum.
    EXPECT_FALSE(characters->getHuman(tolvek::SURVIVOR_1));
    EXPECT_EQ(0, lifeMode()->getLives());
    EXPECT_EQ(std::vector<int>{tolvek::SURVIVOR_1}, kills->victims);

    // A repeat changes nothing but the lives it carries.
    receive(boost::make_shared<tolvek::KillCharacter>(tolvek::SURVIVOR_1, 3), *death);
    // The repeat fires no second died signal but sets the lives to 3 both in the life mode and in
    // the players' record.
    EXPECT_EQ(std::vector<int>{tolvek::SURVIVOR_1}, died);
    EXPECT_EQ(3, lifeMode()->getLives());
    EXPECT_EQ(3, players->livesLeft);
    // Only the host ends a game, even with the last survivor dead.
    receive(boost::make_shared<tolvek::KillCharacter>(tolvek::SURVIVOR_3, 3), *death);
    EXPECT_FALSE(endGame->hasEnded());
}

TEST_F(DeathSystemTest, NothingDiesBetweenStages)
{
    hostSession();
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, -1);
    // With the stage unloaded, neither the local request nor the received one kills.
    unloadStage();

    death->requestKill(tolvek::SURVIVOR_0);
    receive(boost::make_shared<tolvek::KillCharacterRequest>(tolvek::SURVIVOR_0), *death);

    EXPECT_TRUE(characters->getHuman(tolvek::SURVIVOR_0));
    EXPECT_TRUE(died.empty());
}

TEST_F(DeathSystemTest, OnceTheGameHasEndedTheHostDropsLaterKills)
{
    hostSession();
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, -1);
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);
    endGame->endGame(tolvek::SURVIVORS_ESCAPED);

    death->requestKill(tolvek::SURVIVOR_0);
    receive(boost::make_shared<tolvek::KillCharacterRequest>(tolvek::SURVIVOR_1), *death);

    EXPECT_TRUE(characters->getHuman(tolvek::SURVIVOR_0));
    EXPECT_TRUE(characters->getHuman(tolvek::SURVIVOR_1));
    // Told once, with the escape.
    EXPECT_EQ(1u, master->withLabel(tolvek_network::GameEnded::LABEL).size());
    // Whatever was sent before it has arrived once a later marker has.
    client->sendToAll(boost::make_shared<tolvek::PlayerJoinedGame>(OTHER_PLAYER), true);
    ASSERT_TRUE(awaitAtOther<tolvek::PlayerJoinedGame>());
    // EndGame reached the other copy once, and no KillCharacter went out after it.
    EXPECT_EQ(1u, countAtOther(tolvek::EndGame::LABEL));
    EXPECT_EQ(0u, countAtOther(tolvek::KillCharacter::LABEL));
}

TEST_F(DeathSystemTest, AJoinerGetsTheBodiesInTheOrderTheyFellWithTheirItemsAndTheLives)
{
    hostSession();
    loadStage();
    settings->gameMode = tolvek::LIFE_MODE;
    // Four lives; each of the two kills below takes one, so the reply carries 2.
    lifeMode()->setLives(4);
    auto first = addSurvivor(tolvek::SURVIVOR_3, 3);
    auto second = addSurvivor(tolvek::SURVIVOR_0, -1);
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);
    // survivors[0] is the first added, SURVIVOR_3, and its items go in as 7, 3, 120.
    for (int id : {7, 3, 120})
        survivors[0].inventory->items.push_back(boost::make_shared<tolvek::Item>(id));
    // Only the first victim is moved, so its body reports y = 2.
    first->getInfo()->state->position = tolvek::Vector3dInfo(1, 2, 3);
    // Killed in this order, SURVIVOR_3's body takes 50 and SURVIVOR_0's takes 51.
    death->kill(tolvek::SURVIVOR_3, false);
    death->kill(tolvek::SURVIVOR_0, false);

    // The host answers a join with a DeadCharacters message sent to the other copy.
    receive(boost::make_shared<tolvek::PlayerJoinedGame>(OTHER_PLAYER), *death);

    const auto reply = awaitAtOther<tolvek::DeadCharacters>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(2, reply->lives);
    ASSERT_EQ(2u, reply->bodies.size());
    const auto& body50 = reply->bodies.front();
    const auto& body51 = reply->bodies.back();
    EXPECT_EQ(50, body50->bodyId);
    EXPECT_EQ(tolvek::SURVIVOR_3, body50->type);
    EXPECT_EQ(tolvek::SURVIVOR_3, body50->items->owner);
    EXPECT_EQ((std::list<std::int32_t>{7, 3, 120}), body50->items->items);
    EXPECT_EQ(2.0f, body50->position.y);
    EXPECT_EQ(51, body51->bodyId);
    EXPECT_EQ(tolvek::SURVIVOR_0, body51->type);
    // SURVIVOR_0 carried nothing, so its body has an empty item list.
    EXPECT_TRUE(body51->items->items.empty());
    // The life mode keeps no dead list.
    EXPECT_TRUE(players->deadSurvivors.empty());
    (void)second;
}

TEST_F(DeathSystemTest, AJoinerTakesTheHostsLivesFromTheBodies)
{
    joinSession(2);
    loadStage();
    for (int lives : {3, -1})
    {
        auto message = boost::make_shared<tolvek::DeadCharacters>();
        message->lives = lives;
        receive(message, *death);
        // 3 reads back as 3, while -1 reads back as 0.
        EXPECT_EQ(std::max(lives, 0), lifeMode()->getLives());
    }
}

} // namespace

namespace
{

// The monster's own player swung already; the others see the swing, hit or miss.
TEST_F(DeathSystemTest, EveryCopyButTheMonsterPlayersShowsTheAttack)
{
    struct Case
    {
        tolvek::CharacterType local;
        tolvek::CharacterType victim;
        bool shown;
    };
    // Reading the rows: a copy whose local player is BLIND, the PlainMonster's kind, does not
    // queue the clip; every other copy does, on a miss too.
    const Case cases[] = {
        {tolvek::SURVIVOR_2, tolvek::SURVIVOR_0, true},
        {tolvek::RANDOM_CHARACTER, tolvek::SURVIVOR_0, true},
        {tolvek::SURVIVOR_2, tolvek::NO_CHARACTER, true},
        {tolvek::BLIND, tolvek::SURVIVOR_0, false},
    };
    joinSession(2);
    loadStage();
    for (const Case& one : cases)
    {
        addSurvivor(tolvek::SURVIVOR_0, -1);
        const boost::shared_ptr<tolvek::Attack> attack = addMonster();
        ASSERT_TRUE(attack->hasAnimation());
        play(one.local);
        // A victim of -1 is sent for a miss, which kills nobody.
        const auto miss = static_cast<tolvek::CharacterType>(-1);
        receive(boost::make_shared<tolvek::KillCharacter>(one.victim == tolvek::NO_CHARACTER ? miss : one.victim, 1),
                *death);
        EXPECT_EQ(one.shown, attack->getAnimation()->isQueued()) << one.local;
        // SURVIVOR_0 stays alive only on the miss.
        EXPECT_EQ(one.victim == tolvek::NO_CHARACTER, !!characters->getHuman(tolvek::SURVIVOR_0)) << one.local;
        // Clears the survivor silently and destroys the monster's actor so the next case can add
        // both anew.
        death->kill(tolvek::SURVIVOR_0, true);
        characters->getMonster()->getActor()->destroy();
    }
}

} // namespace
