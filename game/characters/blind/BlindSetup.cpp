/*
 * Builds the Blind's hearing system on a HumanHearingStage with its three sounds. It also
 * registers a factory with the roles that makes the local Blind's controller. The controller gets
 * the shared services, the camera, the post-processing system and a light bound to the Blind's
 * actor. The hearing system is returned for the caller to register.
 */
#include "game/characters/blind/BlindSetup.h"

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/NamedSound.h"
#include "game/characters/SystemNames.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/blind/LocalPlayerBlindController.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterRoles.h"
#include "game/characters/survivors/HumanHearingStage.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<BlindMonsterHearingSystem> makeHearing(const BlindServices& services)
{
    HumanHearingStage::Sounds sounds;
    // The hearing music and the heard sound use the same file on different sound systems: ambient
    // music for the Blind's player, Default for a heard survivor.
    sounds.hearingMusic = namedSound(*services.core, "blind_hearing.ogg", AMBIENT_MUSIC, true);
    sounds.blindMusic = namedSound(*services.core, "blind_music.ogg", AMBIENT_MUSIC, true);
    sounds.heardSound = namedSound(*services.core, "blind_hearing.ogg", core::Core::DEFAULT, true);
    auto stage = boost::make_shared<HumanHearingStage>(services.characters, sounds, services.steam);
    return boost::make_shared<BlindMonsterHearingSystem>(services.link, stage);
}

} // namespace

boost::shared_ptr<BlindMonsterHearingSystem> registerBlind(MonsterRoles& roles, const BlindServices& services)
{
    const boost::shared_ptr<BlindMonsterHearingSystem> hearing = makeHearing(services);
    // Captures services by value, so the lambda holds its own copies of the shared pointers for as
    // long as the roles keep it.
    roles.setLocal(Monster::BLIND, [services](boost::shared_ptr<Monster> blind, bool woods, bool factory) {
        auto graphics = services.core->getGraphicsSystem();
        LocalPlayerBlindController::Services parts;
        parts.scareTraps = services.scareTraps;
        parts.deaths = services.deaths;
        parts.spectating = services.spectating;
        parts.camera = graphics->getCamera();
        parts.postProcessing = graphics->getPostProcessingSystem();
        parts.controls = services.controls;
        // Each controller gets a fresh light tied to that Blind's actor.
        parts.light = boost::make_shared<MonsterLight>(services.core->getSceneManager(), blind->getActor());
        return boost::make_shared<LocalPlayerBlindController>(blind, parts, woods, factory);
    });
    return hearing;
}

} // namespace tolvek
