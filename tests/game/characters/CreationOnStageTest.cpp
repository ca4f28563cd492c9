// The computer's Blind and the local Mia created on a shipped stage by the
// loader's entries, in "Ingame", in a session this process hosts on the
// master-server double: a driver plays the Blind with the monster's own
// operations, walks it up to Mia and attacks; the host's kill takes her down.

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/input/FakeDevices.h"
#include "engine/network/game_network/NetworkCopy.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CreationFixture.h"
#include "game/characters/RuleServices.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/Die.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/protocol/GameCreationRequest.h"
#include "game/protocol/GameEnded.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"

namespace
{

// Spawn points 0 and 4 share its dining room.
const char* const STAGE = "Pines_Grill_Restaurant";
// Relative to the working directory. Each picture is written as <name>.png inside it.
const char* const PICTURE_FOLDER = "creation_pictures";
// One frame at 60 frames per second. frames(30) is therefore half a second of game time.
const float DT = 1.0f / 60;
const int MONSTER_SPAWN = 4;
const int SURVIVOR_SPAWN = 0;
// Off the Blind's way.
const int PARTNER_SPAWN = 6;

// On top of the base fixture, adds the game states, deferred shading, a networked client hosting
// on a master-server double, and the stage, end-game and death systems.
class CreationOnStage : public creation_test::CreationFixture
{
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // These states are registered so the names the stage and end-game handlers switch to
        // exist. The test's end checks the switch to POSGAME_STATE.
        for (const char* name : {tolvek::StageHandler::PREGAME_STATE, tolvek::StageHandler::MENU_STATE,
                                 tolvek::EndGameHandler::POSGAME_STATE})
            engine->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
        const auto ingame = boost::make_shared<core::CoreState>(INGAME, true, true);
        // The Ingame state runs the fixture's Ingame event and input systems by name, so setting
        // it current drives the loaded characters.
        ingame->addEventSystem(INGAME);
        ingame->addInputSystem(INGAME);
        engine->addCoreState(ingame);

        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        // Set up on the camera's viewport. deathEffectShown later looks up the compositor chain on
        // that same viewport.
        deferred.reset(new deferred_shading::DeferredShadingSystem(
            graphics.getCamera()->getViewport(),
            boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
            boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>()));
        // A close near plane and a 40-unit far plane for the restaurant's indoor scale.
        graphics.getCamera()->setNearClipDistance(0.05f);
        graphics.getCamera()->setFarClipDistance(40);

        // The double is created on port 0, so its actual port is read back from it here.
        copies::aimAtMasterServer(master.port());
        copy.reset(new copies::NetworkCopy(master));
        // The client observes TCP and UDP before start(master), so it sees everything that arrives
        // once the copy runs.
        client = boost::make_shared<tolvek_network::TolvekClient>(copy->punch);
        copy->tcp->addObserver(client);
        copy->udp->addObserver(client);
        copy->start(master);
        stages = boost::make_shared<tolvek::StageHandler>(
            engine, boost::make_shared<scenes::SceneBuilder>(engine->getSceneManager(), core::Core::DEFAULT, ""),
            boost::make_shared<scenes::SceneFactory>(engine->getSceneManager()),
            boost::make_shared<tolvek::MenuBackground>(), client);
        endGame = boost::make_shared<tolvek::EndGameHandler>(stages, client);
        // Kills flow from the death system to the game-mode system, then to the end-game handler,
        // which holds the stage handler.
        deaths = boost::make_shared<tolvek::DeathSystem>(
            handler, client, boost::make_shared<tolvek::GameModeSystem>(endGame, handler, client));
        // Each death reported by the death system is passed to the character handler. This is how
        // Mia's body ends up among its dead humans.
        deaths->connectDied([this](boost::shared_ptr<tolvek::Human> human) { handler->onHumanDied(human); });
    }

    // Hosts a session on the double with Mia as this copy's character.
    bool host()
    {
        // A user id of 0 or more means the master server has registered this copy. Each wait gives
        // up after 30 s.
        if (!waitUntil([this] { return copy->userId() >= 0; }))
            return false;
        auto request = boost::make_shared<tolvek_network::GameCreationRequest>();
        request->sessionName = "creation";
        client->send(request);
        // Succeeds only once the double has made this copy the host of the requested session.
        if (!waitUntil([this] { return client->isHost(); }))
            return false;
        // The lobby's rows, as the session's menu fills them.
        const boost::shared_ptr<tolvek::PlayersState> players = tolvek::PlayersState::getInstance();
        // PlayersState::ROWS empty rows are filled before two of them are given characters. The
        // local player plays SURVIVOR_0, and row 1 plays SURVIVOR_1.
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
        players->getPlayer(client->localPlayerId())->character = tolvek::SURVIVOR_0;
        players->getPlayer(1)->character = tolvek::SURVIVOR_1;
        return true;
    }

    void TearDown() override
    {
        // Humans are removed through the loader while it still exists, before the pointers go.
        if (survivor)
            loader->removeHuman(survivor);
        if (partner)
            loader->removeHuman(partner);
        survivor.reset();
        partner.reset();
        loader->removeMonsterController();
        if (eyes)
            engine->getSceneManager()->destroyCamera(eyes);
        // PlayersState is a process-wide instance. Clearing it lets the next test's host() start
        // from empty rows.
        tolvek::PlayersState::getInstance()->players.clear();
        deaths.reset();
        endGame.reset();
        stages.reset();
        // The networked pieces are released before the base teardown shuts the engine down.
        client.reset();
        copy.reset();
        deferred.reset();
        CreationFixture::TearDown();
    }

    // A loaded machine may take its time: polls for up to 30 s.
    template <class Condition>
    static bool waitUntil(Condition condition)
    {
        // Polls every 10 ms. The final check after the loop returns true even if the condition
        // became true exactly at the deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    }

    void frames(int count)
    {
        Ogre::FrameEvent frame;
        // Every frame reports the same 1/60 s step, so the runs are deterministic.
        frame.timeSinceLastFrame = frame.timeSinceLastEvent = DT;
        for (int i = 0; i < count; ++i)
        {
            // The fake devices are captured before each frame, so whatever they hold reaches the
            // survivor's controller that frame.
            keyboard.capture();
            mouse.capture();
            engine->frameStarted(frame);
        }
    }

    void takePicture(const std::string& name) const
    {
        boost::filesystem::create_directories(PICTURE_FOLDER);
        graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
        // Renders one extra frame just for the picture, outside the fixed frame count.
        graphics.renderOneFrame();
        harness::writeWindowToPng(graphics.getRenderWindow(), std::string(PICTURE_FOLDER) + "/" + name + ".png");
    }

    bool deathEffectShown() const
    {
        Ogre::Viewport* viewport = engine->getGraphicsSystem()->getCamera()->getViewport();
        Ogre::CompositorInstance* effect =
            Ogre::CompositorManager::getSingleton().getCompositorChain(viewport)->getCompositor("DeathEffect");
        // False when the chain has no compositor named "DeathEffect".
        return effect && effect->getEnabled();
    }

    // The driver's eyes: a camera where the monster's "bn_camera" bone is,
    // looking level at the target.
    void aimEyes(const boost::shared_ptr<old_entities::Actor>& monster, const algebra::Vector3d& target)
    {
        Ogre::Entity* entity = monster->getOgreEntity();
        // The bone's derived position is relative to the entity's node. Multiplying by the node's
        // full transform gives the world position.
        const Ogre::Vector3 bone = entity->getSkeleton()->getBone("bn_camera")->_getDerivedPosition();
        const Ogre::Vector3 at = entity->getParentNode()->_getFullTransform() * bone;
        eyes->setPosition(at);
        // The height difference is dropped, so the camera looks horizontally toward the target.
        eyes->setDirection(Ogre::Vector3(target.getX() - at.x, 0, target.getZ() - at.z).normalisedCopy());
    }

    static algebra::Vector3d level(algebra::Vector3d vector)
    {
        // Zeroes the height, so distances and headings are measured on the floor plane.
        return algebra::Vector3d(vector.getX(), 0, vector.getZ());
    }

    static bool playing(const boost::shared_ptr<old_entities::Actor>& actor, const std::string& clip)
    {
        const auto animation = actor->getAnimation(clip);
        // The clip must exist, be enabled and not have ended.
        return animation && animation->isEnabled() && !animation->hasEnded();
    }

    master_server::MasterServerDouble master{"127.0.0.1", 0};
    std::unique_ptr<copies::NetworkCopy> copy;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::StageHandler> stages;
    std::unique_ptr<deferred_shading::DeferredShadingSystem> deferred;
    boost::shared_ptr<tolvek::EndGameHandler> endGame;
    boost::shared_ptr<tolvek::DeathSystem> deaths;
    boost::shared_ptr<tolvek::LocalPlayerHumanController> survivor;
    // A second player's survivor keeps the game going after Mia's death.
    boost::shared_ptr<tolvek::RemotePlayerHumanController> partner;
    // Created only during the test. TearDown destroys it only if it was made.
    Ogre::Camera* eyes = nullptr;
    fakes::FakeKeyboard keyboard;
    fakes::FakeMouse mouse;
};

} // namespace

TEST_F(CreationOnStage, TheComputersBlindCatchesMia)
{
    // host() also assigns Mia and the partner to rows, so it must come before the characters are
    // created.
    ASSERT_TRUE(host());
    stages->requestStageLoad(STAGE);
    // Each tick feeds 1/FREQUENCY s, so the countdown runs its full length without real time
    // passing.
    for (int tick = 0; tick < tolvek::StageHandler::COUNTDOWN; ++tick)
        stages->handle(1.0f / tolvek::StageHandler::FREQUENCY);
    const boost::shared_ptr<tolvek::Stage> stage = stages->getStage();
    ASSERT_TRUE(stage);
    const auto monsterSpawn = stage->getScene()->getSpawnPoint(MONSTER_SPAWN);
    const auto survivorSpawn = stage->getScene()->getSpawnPoint(SURVIVOR_SPAWN);
    const auto partnerSpawn = stage->getScene()->getSpawnPoint(PARTNER_SPAWN);
    ASSERT_TRUE(monsterSpawn && survivorSpawn && partnerSpawn);
    // The death system learns about the stage before any character exists on it.
    deaths->onStageLoaded(stage);

    const auto computer = loader->createAiMonster(tolvek::BLIND, *monsterSpawn, false, false, STAGE);
    survivor = loader->createLocalHuman(tolvek::SURVIVOR_0, *survivorSpawn, false);
    partner = loader->createRemoteHuman(tolvek::SURVIVOR_1, false);
    ASSERT_TRUE(partner);
    // The remote human is created without a spawn, so it is placed at spawn 6 afterwards.
    partner->getHuman()->getActor()->moveTo(partnerSpawn->getPosition(), -1);
    ASSERT_TRUE(computer && survivor);
    ASSERT_EQ(tolvek::MonsterController::COMPUTER, computer->getKind());
    // The fakes feed Mia's controller, and frames() captures them each frame.
    survivor->setKeyboard(&keyboard);
    survivor->setMouse(&mouse);
    // The Ingame state is switched on before the frames run, so its event and input systems take
    // part.
    engine->setCurrentState(INGAME);
    frames(30);
    takePicture("before");

    const boost::shared_ptr<tolvek::Monster> monster = computer->getMonster();
    const boost::shared_ptr<old_entities::Actor> blind = monster->getActor();
    const boost::shared_ptr<tolvek::Human> mia = survivor->getHuman();
    const boost::shared_ptr<old_entities::Actor> miaActor = mia->getActor();
    // The computer's controller does nothing by itself: the Blind stands.
    const algebra::Vector3d standing = blind->getPosition();
    frames(30);
    // Less than 5 cm of horizontal drift in half a second counts as standing still.
    EXPECT_LT((blind->getPosition() - standing).horizontalLength(), 0.05f);

    // The driver turns the Blind to Mia and walks it until she is in reach.
    bool walked = false;
    float distance = (level(miaActor->getPosition()) - level(blind->getPosition())).length();
    // At most 60 × 20 = 1200 frames, or 20 s of game time. The loop stops as soon as the floor
    // distance drops below 1.2.
    for (int tick = 0; tick < 60 * 20 && distance >= 1.2f; ++tick)
    {
        const algebra::Vector3d toMia = level(miaActor->getPosition()) - level(blind->getPosition());
        // atan2(x, z) gives the heading from the +Z axis. For Mia straight along +X the heading is
        // π/2, and the quaternion (cos π/4, 0, sin π/4, 0) turns the Blind about the vertical axis
        // by that angle.
        const float yaw = std::atan2(toMia.getX(), toMia.getZ());
        blind->rotateTo(algebra::Quaternion(std::cos(yaw / 2), 0, std::sin(yaw / 2), 0), -1);
        monster->moveFast(0, 1);
        frames(1);
        // True if the walking clip was seen playing on any frame of the approach.
        walked = walked || playing(blind, "walking");
        distance = (level(miaActor->getPosition()) - level(blind->getPosition())).length();
    }
    // Asserting here stops the test if the approach timed out before the Blind got within attack
    // reach.
    ASSERT_LT(distance, tolvek::Attack::REACH);
    EXPECT_TRUE(walked);
    // Ends the walk, so the attack starts from a standing Blind.
    monster->idle();
    frames(1);

    eyes = engine->getSceneManager()->createCamera("driver_eyes");
    aimEyes(blind, miaActor->getPosition());
    // The attack is given the driver's camera, placed at the Blind's camera bone and aimed level
    // at Mia.
    tolvek::Attack attack(monster->getData(), "attack01", engine->getPhysicsSystem(), eyes);
    ASSERT_TRUE(attack.perform());
    // The attack's target id is a character type: Mia's SURVIVOR_0.
    ASSERT_EQ(tolvek::SURVIVOR_0, attack.getTargetId());
    // The clip starts with the next frame.
    frames(1);
    EXPECT_TRUE(playing(blind, "attack01"));

    // The host's kill goes through the death system, which also drives the died signal connected
    // in SetUp.
    deaths->requestKill(tolvek::CharacterType(attack.getTargetId()));
    EXPECT_TRUE(mia->isDead());
    int screams = 0;
    // Exactly one sound playing on Mia's sound source is counted as her scream.
    for (const boost::shared_ptr<audio::Sound>& sound : miaActor->getSoundSource()->getSounds())
        screams += sound->isPlaying() ? 1 : 0;
    EXPECT_EQ(1, screams);
    // Her body is stored under the first body id and she is no longer listed among the living
    // humans.
    EXPECT_EQ(mia, handler->getDeadHumans().get(tolvek::CharacterHandler::FIRST_BODY_ID));
    EXPECT_FALSE(handler->getHuman(tolvek::SURVIVOR_0));

    // The death effect shows for 0.2 s from the first frames after the death.
    int shownFrames = 0;
    // Counted over one second of frames. 0.2 s at 60 frames per second is 12 frames, and 10 to 14
    // are accepted.
    for (int tick = 0; tick < 60; ++tick)
    {
        frames(1);
        shownFrames += deathEffectShown() ? 1 : 0;
    }
    EXPECT_NEAR(0.2f * 60, shownFrames, 2);

    // After the death clip the body lies flat and blocks nothing.
    frames(120);
    EXPECT_TRUE(miaActor->getAnimation("death")->hasEnded());
    EXPECT_EQ(tolvek::Die::BODY_COLLISION_FLAGS, miaActor->getCollisionObject()->getCollisionFlags());
    // The body takes the first body id as its actor id.
    EXPECT_EQ(tolvek::CharacterHandler::FIRST_BODY_ID, miaActor->getId());
    takePicture("after");

    // The last survivor's death ends the game, and the host tells the master server.
    EXPECT_EQ(INGAME, engine->getCurrentStateName());
    // Killing the partner leaves no survivor. That ends the game at once and switches to the
    // post-game state.
    deaths->requestKill(tolvek::SURVIVOR_1);
    EXPECT_EQ(tolvek::EndGameHandler::POSGAME_STATE, engine->getCurrentStateName());
    // Waits up to 30000 for the double to report one session whose only recorded ending is the
    // monster killing everyone.
    EXPECT_TRUE(master.waitFor([](const master_server::MasterServerDouble::State& state) {
        return state.gameSessions.size() == 1 &&
               state.gameSessions[0].endings == std::vector<int>{tolvek_network::MONSTER_KILLED_EVERYONE};
    }, 30000));
}
