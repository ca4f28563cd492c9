/*
 * Carries a stage from a request to its load or unload on this copy. On the host, requestStageLoad
 * names the stage to the session over TCP, draws a seed and sends both to every peer as StageInfo.
 * A peer that receives it through onStageInfo arms the same countdown. handle counts COUNTDOWN
 * ticks down and then calls load or unload, and a non-host that has just loaded asks the host for
 * StageState to move its objects to match. info, nextInfo, the two pending flags and countdown are
 * shared by all of these; armLoad and requestStageUnload each clear the other flag, so at most one
 * of the two is pending.
 */
#include "game/rules/StageHandler.h"

#include <sstream>

#include <OgreLogManager.h>
#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/protocol/GameSessionStageName.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/StageState.h"
#include "game/protocol/StageStateRequest.h"

namespace tolvek
{

namespace
{

// The stage's parse tree is read from the name plus this extension: "Black_Lake_Woods" reads
// "Black_Lake_Woods.stage" and takes its "stage" child.
const char STAGE_EXTENSION[] = ".stage";
const char STAGE_ENTRY[] = "stage";
// Marks info that names no stage; a drawn seed lies between 1 and MAX_SEED, so it is never -1.
const int NO_SEED = -1;

// Where the stage's moved doors, drawers and barricades came to rest, one log
// line each: what a player joining at the end would have been sent.
void logMovedObjects(Stage& stage)
{
    // Without an Ogre log manager nothing is built or logged.
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log)
        return;
    // makeState builds the same state onStageStateRequest sends, so each log line matches what a
    // late joiner would receive.
    for (const boost::shared_ptr<ObjectInfo>& object : stage.makeState()->objects)
    {
        std::ostringstream line;
        line << "Stage " << stage.getName() << " ends with object " << object->id << " moved to "
             << object->position.x << " " << object->position.y << " " << object->position.z << " turned "
             << object->orientation.w << " " << object->orientation.x << " " << object->orientation.y << " "
             << object->orientation.z;
        log->logMessage(line.str());
    }
}

} // namespace

StageHandler::StageHandler(boost::shared_ptr<core::Core> core, boost::shared_ptr<scenes::SceneBuilder> sceneBuilder,
                           boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                           boost::shared_ptr<MenuBackground> menuBackground,
                           boost::shared_ptr<tolvek_network::TolvekClient> client)
    : tolvek_network::NetworkObserver(false),
      events::EventHandler(FREQUENCY), core(core), menuBackground(menuBackground),
      parseTrees(core->getParseTreeFactory()), builder(parseTrees, sceneBuilder),
      factory(sceneFactory, core->getPhysicsSystem()), client(client), info(std::string(), NO_SEED)
{
}

StageHandler::~StageHandler() = default;

void StageHandler::requestStageLoad(const std::string& name)
{
    // Qualifying the base picks the client's TCP send out of its two inherited send methods.
    client->network::TcpPacketObserver::send(boost::make_shared<tolvek_network::GameSessionStageName>(name));
    // Each request draws a fresh seed. Resetting nextInfo keeps an announcement stored earlier
    // from loading after this one.
    info = StageInfo(name, boost_wrapper::randomInt(1, MAX_SEED));
    nextInfo.reset();
    armLoad();
    client->sendToAll(boost::make_shared<StageInfo>(info), true);
}

void StageHandler::requestStageUnload()
{
    // Only the host clears the session's stage name; a client leaving only forgets its own info.
    if (client->isHost())
        client->network::TcpPacketObserver::send(boost::make_shared<tolvek_network::GameSessionStageName>(""));
    // With the name empty and the stage still loaded, isStageEnding turns true until the unload,
    // so an announcement arriving now is kept in nextInfo.
    clearInfo();
    // A later request replaces one still pending.
    loadPending = false;
    unloadPending = true;
    countdown = COUNTDOWN;
}

void StageHandler::clearInfo()
{
    info = StageInfo(std::string(), NO_SEED);
}

boost::signals2::connection StageHandler::connectStageLoaded(const StageLoadedSignal::slot_type& slot)
{
    return stageLoaded.connect(slot);
}

boost::signals2::connection StageHandler::connectStageUnloaded(const StageUnloadedSignal::slot_type& slot)
{
    return stageUnloaded.connect(slot);
}

void StageHandler::onMonsterCreated()
{
    if (stage)
        stage->getScene()->stopMusic();
}

bool StageHandler::handle(float /*elapsed*/)
{
    if (!loadPending && !unloadPending)
        return true;
    // Pre-decrement: with COUNTDOWN 5 the first four ticks leave 4, 3, 2, 1 and return; the fifth
    // reaches 0 and acts.
    if (--countdown >= 1)
        return true;
    if (loadPending)
    {
        loadPending = false;
        load();
        // The host answers this in onStageStateRequest with where its objects are now.
        if (!client->isHost())
            client->sendToHost(boost::make_shared<StageStateRequest>(), true);
    }
    else
    {
        unloadPending = false;
        unload();
    }
    return true;
}

void StageHandler::armLoad()
{
    unloadPending = false;
    loadPending = true;
    countdown = COUNTDOWN;
}

void StageHandler::load()
{
    core->setCurrentState(PREGAME_STATE);
    // A load over a loaded stage tears the old one down and fires stageUnloaded before
    // stageLoaded. With no stage loaded, the menu background goes instead.
    if (stage)
    {
        logMovedObjects(*stage);
        stage->clear();
        stage.reset();
        stageUnloaded();
    }
    else
        menuBackground->unload();
    boost::shared_ptr<parser::Node> entry =
        parseTrees->getTree(info.stageName + STAGE_EXTENSION)->getChild(STAGE_ENTRY, true);
    boost::shared_ptr<StageData> data = builder.build(entry);
    // Ids start again at 0, so every copy numbers the stage's objects alike.
    old_entities::EntitySystem::getInstance()->destroyAllObjects();
    // Every copy uses the announced seed, so each one builds the same stage.
    stage = factory.create(data, info.seed);
    // A reload of the same stage still counts as a new load.
    ++loadCount;
    stageLoaded(stage);
}

void StageHandler::unload()
{
    core->setCurrentState(MENU_STATE);
    if (stage)
    {
        logMovedObjects(*stage);
        stage->clear();
        stage.reset();
    }
    // A copy that has left the session follows its host no further.
    boost::shared_ptr<StageInfo> next;
    // The swap takes nextInfo and empties it in one step, so a later unload cannot load it twice.
    next.swap(nextInfo);
    if (next && client->localPlayerId() < 0)
        next.reset();
    // The menu background comes back only when no stage follows; the next load would remove it at
    // once.
    if (!next)
        menuBackground->load();
    // Listeners hear of the unload before info is replaced and the next load is armed.
    stageUnloaded();
    if (next)
    {
        info = *next;
        armLoad();
    }
}

void StageHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender)
{
    switch (packet->label())
    {
    case Greetings::LABEL:
        onGreetings(sender);
        break;
    case StageInfo::LABEL:
        onStageInfo(*packet);
        break;
    case StageStateRequest::LABEL:
        onStageStateRequest(sender);
        break;
    case StageState::LABEL:
        onStageState(*packet);
        break;
    default:
        break;
    }
}

void StageHandler::onGreetings(const tolvek_network::Sender& sender)
{
    // A newcomer greeting the host is sent the current stage so it can join. Nothing is sent while
    // no stage is announced or when the sender has no address.
    if (client->isHost() && !info.stageName.empty() && sender.address)
        client->network::UdpPacketObserver::send(boost::make_shared<StageInfo>(info), sender.address, true);
}

void StageHandler::onStageInfo(network::UdpPacket& packet)
{
    // A stage still in play ignores announcements; only an ending stage, or no stage, takes one.
    if (stage && !isStageEnding())
        return;
    // Read into a temporary: a message that cannot be read changes nothing.
    boost::shared_ptr<StageInfo> received = boost::make_shared<StageInfo>();
    if (!packet.buildInto(received))
        return;
    // While ending, the latest announcement overwrites any earlier one and loads after the unload.
    if (stage)
    {
        nextInfo = received;
        return;
    }
    info = *received;
    menuBackground->unload();
    armLoad();
}

void StageHandler::onStageStateRequest(const tolvek_network::Sender& sender)
{
    // Any copy with a loaded stage answers, not only the host.
    if (stage && sender.address)
        client->network::UdpPacketObserver::send(stage->makeState(), sender.address, true);
}

void StageHandler::onStageState(network::UdpPacket& packet)
{
    // A state arriving before a stage is loaded is dropped.
    if (!stage)
        return;
    boost::shared_ptr<StageState> state = boost::make_shared<StageState>();
    if (!packet.buildInto(state))
        return;
    boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    for (const boost::shared_ptr<ObjectInfo>& placed : state->objects)
    {
        // Null entries and ids with no object on this copy are skipped.
        boost::shared_ptr<old_entities::Object> object = placed ? entities->getObject(placed->id) : nullptr;
        if (!object)
            continue;
        // A static object is unfrozen before it is moved.
        if (object->isStatic())
            object->unfreeze(false);
        object->moveTo(placed->position.toVector3d(), -1);
        // The rules let through only orientations near unit length.
        algebra::Quaternion orientation = placed->orientation.toQuaternion();
        // Normalising removes the small length drift the rules let through.
        orientation.normalise();
        object->rotateTo(orientation, -1);
    }
    // Destroyed ids are applied after every move.
    for (std::int32_t id : state->destroyedObjects)
        stage->destroyObject(id);
}

} // namespace tolvek
