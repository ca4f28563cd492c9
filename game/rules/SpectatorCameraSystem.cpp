/*
 * Puts the camera on a living survivor's camera bone and moves on in character-type order, either
 * after a delay or when the spectate key is pressed. startSpectating arms a countdown that update
 * runs down. Once it drops below zero, switchTarget fires the spectating signal and picks the next
 * target. The delay then returns to NO_SWITCH, so later moves come only from the key.
 * stopSpectating clears the target and stops the positioner.
 */
#include "game/rules/SpectatorCameraSystem.h"

#include <map>
#include <stdexcept>

#include "engine/media/gui/MouseCursor.h"
#include "engine/world/generic_game/BoneCameraPositioner.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/session/Controls.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

namespace
{

const char CAMERA_BONE[] = "bn_camera";
const char SPECTATING_PLAYER[] = "Spectating player ";
const char EXCLAMATION[] = "!";
const algebra::Vector3d CAMERA_OFFSET(0, 0, 0.1f);

} // namespace

SpectatorCameraSystem::SpectatorCameraSystem(boost::shared_ptr<CharacterHandler> characters, Ogre::Camera* camera,
                                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                                             boost::shared_ptr<TolvekSave> save)
    : characters(characters), camera(camera), client(client), save(save)
{
}

SpectatorCameraSystem::~SpectatorCameraSystem() = default;

void SpectatorCameraSystem::startSpectating(float seconds)
{
    // A second start while spectating keeps the countdown already running.
    if (active)
        return;
    active = true;
    delay = seconds;
}

void SpectatorCameraSystem::stopSpectating()
{
    if (!active)
        return;
    target.reset();
    active = false;
    // The stopped positioner is kept, and a later spectateNext replaces it.
    if (positioner)
        positioner->stop();
}

boost::signals2::connection SpectatorCameraSystem::connectSpectating(const boost::function<void()>& slot)
{
    return spectating.connect(slot);
}

void SpectatorCameraSystem::onStageLoaded(boost::shared_ptr<Stage>)
{
    if (!GameSettings::getInstance()->spectatorsAllowed)
        return;
    const boost::shared_ptr<PlayerInfo> me = PlayersState::getInstance()->getPlayer(client->localPlayerId());
    // Spectating starts on its own only when the settings allow it and the local player has no
    // record or has RANDOM_CHARACTER.
    if (!me || me->character == RANDOM_CHARACTER)
        startSpectating(STAGE_START_DELAY);
}

bool SpectatorCameraSystem::update(float elapsed)
{
    // In the life mode a dead player waits to come back; only the key switches.
    if (!active || delay < 0 || GameSettings::getInstance()->gameMode == LIFE_MODE)
        return true;
    // For example, a delay of 1.0 with ticks of 0.4 goes 0.6, 0.2, then -0.2, so it switches on
    // the third tick.
    delay -= elapsed;
    if (delay < 0)
        switchTarget();
    return true;
}

void SpectatorCameraSystem::buttonPressed(int code, int, unsigned char)
{
    // With the pointer shown the click is an open window's, such as the
    // late joiner's character choice, and moves no view.
    if (active && code == save->controls->spectateNext && !gui::MouseCursor::getInstance()->isVisible())
        switchTarget();
}

void SpectatorCameraSystem::switchTarget()
{
    // Set to NO_SWITCH first, so update stops counting down after this switch.
    delay = NO_SWITCH;
    // The signal fires before the target changes, even when no survivor is left to watch.
    spectating();
    spectateNext();
}

void SpectatorCameraSystem::spectateNext()
{
    target = chooseNext();
    // With no living survivor the target stays null and the previous positioner is left in place.
    if (!target)
        return;
    // An exception while finding the player, reading the bone or building the positioner drops the
    // target. A positioner built before the throw stays.
    try
    {
        const boost::shared_ptr<PlayerInfo> player =
            PlayersState::getInstance()->getPlayerByCharacterType(target->getType());
        const boost::shared_ptr<old_entities::Actor> actor = target->getActor();
        // The new positioner replaces the old one, which is released.
        positioner.reset(new generic_game::BoneCameraPositioner(camera, actor, CAMERA_OFFSET,
                                                                actor->getBone(CAMERA_BONE), true));
        showMessage(SPECTATING_PLAYER + player->name + EXCLAMATION);
    }
    catch (const std::exception&)
    {
        target.reset();
    }
}

boost::shared_ptr<Human> SpectatorCameraSystem::chooseNext() const
{
    // By character type, so the order is the same at every press.
    std::map<int, boost::shared_ptr<Human>> living;
    for (const auto& entry : characters->getHumans())
        if (entry.second && !entry.second->isDead())
            living.insert(entry);
    if (living.empty())
        return nullptr;
    // passed turns true at the current target, so the next entry is returned; after the last entry
    // the loop ends and wraps to the first. For example, with survivors 0, 2 and 3 and the view on
    // 2, the next is 3; from 3 it is 0.
    bool passed = false;
    for (const auto& entry : living)
    {
        if (passed)
            return entry.second;
        passed = entry.second == target;
    }
    // Also from a survivor that died or left: its body is no view to keep.
    return living.begin()->second;
}

} // namespace tolvek
