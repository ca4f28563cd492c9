/*
 * Builds the insanity meter and the effects it drives. createInsanitySystem wraps a
 * StageInsanityWorld, made from the character handler, the collision tester, the camera and a
 * disabled "MonsterInFovView" compositor, in an InsanitySystem over the settings singleton.
 * addInsanityEffects then adds eight effects to that meter in a fixed order: volume, gamma,
 * flashlight, arms, button, black-and-white, sound source and possessed views. Several of them
 * share one PlayersLocalSurvivor. Screen effects reach their compositors only through ScreenSwitch
 * closures, and the arms effect is returned for the caller to connect to the stage.
 */
#include "app/tolvek/InsanityWiring.h"

#include "game/characters/SystemNames.h"

#include <stdexcept>
#include <string>

#include <boost/weak_ptr.hpp>
#include <OgreCompositorInstance.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundFactory.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/insanity/InsanityEffects.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/characters/insanity/InsanityWorld.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/characters/NamedSound.h"
#include "game/match/GameStateHandler.h"
#include "game/protocol/GameSettings.h"
#include "game/session/TolvekSave.h"
#include "game/protocol/PlayersState.h"

namespace tolvek
{

namespace
{

// Directory prefix handed to SoundSourceEffect; it ends in a slash.
const char TRAP_SOUNDS[] = "./OmbrixData/Resources/Sounds/Traps/";

boost::shared_ptr<audio::Sound> sound(core::Core& core, const std::string& name)
{
    return namedSound(core, name, core::Core::DEFAULT, false);
}

// Every compositor made here starts disabled, and an effect turns it on through its switch. The
// pointer is used unchecked and nothing here deletes it.
Ogre::CompositorInstance* view(graphics::PostProcessingSystem& postProcessing, const std::string& name)
{
    Ogre::CompositorInstance* instance = postProcessing.addCompositor(name);
    instance->setEnabled(false);
    return instance;
}

// Captures the raw compositor pointer, so the switch is only usable while that instance exists in
// the post-processing system.
ScreenSwitch screenSwitch(Ogre::CompositorInstance* instance)
{
    return [instance](bool on) { instance->setEnabled(on); };
}

} // namespace

boost::shared_ptr<InsanitySystem> createInsanitySystem(boost::shared_ptr<core::Core> core,
                                                       boost::shared_ptr<CharacterHandler> characterHandler)
{
    graphics::GraphicsSystem& graphics = *core->getGraphicsSystem();
    const auto world =
        boost::make_shared<StageInsanityWorld>(characterHandler, core->getCollisionTester(), graphics.getCamera(),
                                               view(*graphics.getPostProcessingSystem(), "MonsterInFovView"));
    return boost::make_shared<InsanitySystem>(GameSettings::getInstance(), world);
}

boost::shared_ptr<MonsterArmsEffect> addInsanityEffects(
    boost::shared_ptr<InsanitySystem> insanity, boost::shared_ptr<core::Core> core,
    boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<CharacterHandler> characterHandler,
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading, boost::shared_ptr<TolvekSave> settings,
    boost::shared_ptr<GameStateHandler> gameStateHandler)
{
    graphics::PostProcessingSystem& postProcessing = *core->getGraphicsSystem()->getPostProcessingSystem();
    const auto tester = core->getCollisionTester();
    // One local-survivor view, built from a ClientMonsterLink over the client and the players
    // state, is shared by the gamma, flashlight, arms and sound-source effects.
    const auto local = boost::make_shared<PlayersLocalSurvivor>(
        boost::make_shared<ClientMonsterLink>(client, PlayersState::getInstance()), characterHandler);
    InsanitySystem& system = *insanity;

    // Unlike the other sounds, the beep comes straight from a buffered SoundFactory over the
    // core's resource finder and is checked. A null result aborts the whole wiring with
    // runtime_error before any effect is added.
    audio::SoundFactory factory(core->getResourceFinder());
    const boost::shared_ptr<audio::Sound> beep = factory.createSound("beep.ogg", false, audio::SoundFactory::BUFFERED);
    if (!beep)
        throw std::runtime_error("The sound \"beep.ogg\" cannot be loaded.");
    // It belongs to no sound system: the meter's effect alone holds it, and
    // the meter goes with the engine's event systems at shutdown.
    system.addEffect(boost::make_shared<SoundTurnedDownEffect>(
        beep, settings, [core](float volume) { core->setMasterVolume(volume); }));

    // Both gasping sounds are shared by the gamma effect and the arms effect.
    const auto gasping = sound(*core, "gasping.ogg");
    const auto gaspingGirl = sound(*core, "gasping_girl.ogg");
    // Without a deferred shading system, gamma changes are silently dropped.
    system.addEffect(boost::make_shared<GammaEffect>(
        [deferredShading](float gamma) {
            if (deferredShading)
                deferredShading->setGamma(gamma);
        },
        local, settings, gasping, gaspingGirl));

    system.addEffect(boost::make_shared<FlashlightFlashingEffect>(sound(*core, "flashlight_switch.ogg"), local));

    const auto arms = boost::make_shared<MonsterArmsEffect>(
        boost::make_shared<ObjectMonsterArms>(old_entities::EntitySystem::getInstance(), tester), local, gaspingGirl,
        gasping);
    // The meter holds the arms: a weak link back keeps the pair from holding each other.
    const boost::weak_ptr<InsanitySystem> meter = insanity;
    arms->connectGrabbed([meter] {
        if (const auto held = meter.lock())
            held->onArmsGrabbed();
    });
    system.addEffect(arms);

    // The game state's loader holds the meter: the effect reads the state weakly.
    const boost::weak_ptr<GameStateHandler> registry = gameStateHandler;
    // The effect asks for the local character on each call. It gets a null HumanController when
    // the game state handler is gone or reports none.
    system.addEffect(boost::make_shared<ButtonDisabledEffect>(
        [registry] {
            const auto held = registry.lock();
            return held ? held->getLocalCharacter() : boost::shared_ptr<HumanController>();
        },
        sound(*core, "monster_spawn3.ogg")));

    Ogre::CompositorInstance* blackAndWhite = view(postProcessing, "BlackAndWhiteView");
    system.addEffect(boost::make_shared<BlackAndWhiteEffect>(screenSwitch(blackAndWhite), sound(*core, "breath2.ogg")));

    system.addEffect(boost::make_shared<SoundSourceEffect>(core->createSoundSource(core::Core::DEFAULT), local, TRAP_SOUNDS));

    std::vector<ScreenSwitch> possessed;
    // Worked example: i runs 0 to 3, adding disabled compositors "PossessedCharView0" through
    // "PossessedCharView3". Their switches are stored in that index order.
    for (int i = 0; i < 4; ++i)
        possessed.push_back(screenSwitch(view(postProcessing, "PossessedCharView" + std::to_string(i))));
    system.addEffect(boost::make_shared<PossessedCharacterEffect>(possessed, sound(*core, "interference.ogg")));
    // The arms effect is already owned by the meter; it is returned so the caller can connect its
    // stage slots.
    return arms;
}

} // namespace tolvek
