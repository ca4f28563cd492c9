/*
 * Loads character actors from their character files and owns the life of the single monster
 * controller: registering it with the core's input and event loops, swapping it between
 * local-player, computer and remote drivers, and tearing it down. The constructor builds the
 * sprint system and both builders from the shared services, and the build methods only forward to
 * them. Each swap first unregisters the old controller by its kind, then stores the new one, so
 * after a swap at most one of the monster's drivers is registered.
 */
#include "game/characters/CharacterLoader.h"

#include <boost/make_shared.hpp>
#include <OgreEntity.h>
#include <OgreMesh.h>

#include "engine/core/events/EventHandler.h"
#include "engine/core/parser/Node.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/input/InputHandler.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/CreationServices.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/SprintSystem.h"
#include "game/characters/survivors/SurvivorBuilder.h"

namespace tolvek
{

namespace
{

// Half the side of the cube each character mesh gets as bounds, 200 units across, centred on the
// origin.
const float CHARACTER_BOUND = 100.0f;


} // namespace

boost::shared_ptr<old_entities::Actor> loadCharacterEntity(int type)
{
    // The file name is the type's character name plus CHARACTER_EXTENSION; the actor entry is read
    // from its character and actor nodes.
    const boost::shared_ptr<parser::Node> file =
        core::Core::getInstance()->getParseTree(getCharacterFileName(type) + CharacterLoader::CHARACTER_EXTENSION);
    const std::string entry =
        file->getChild("character", true)->getChild("actor", true)->getStringChild("entry", "");
    const boost::shared_ptr<old_entities::Actor> actor =
        old_entities::EntitySystem::getInstance()->createActor(entry, CharacterLoader::DEFAULT, nullptr);
    // The actor starts with its character type as id; a body later gets a body id from
    // CharacterHandler.
    actor->setId(type);
    // The mesh's own bounds are replaced by the fixed cube, the same for every character.
    actor->getOgreEntity()->getMesh()->_setBounds(
        Ogre::AxisAlignedBox(-CHARACTER_BOUND, -CHARACTER_BOUND, -CHARACTER_BOUND, CHARACTER_BOUND, CHARACTER_BOUND,
                             CHARACTER_BOUND),
        false);
    return actor;
}

boost::shared_ptr<old_entities::Actor> loadCharacterEntityAt(int type, const scenes::SpawnPoint& spawnPoint)
{
    const boost::shared_ptr<old_entities::Actor> actor = loadCharacterEntity(type);
    // Placed and turned at once, with no glide from where it was loaded.
    actor->moveTo(spawnPoint.getPosition(), old_entities::Entity::AT_ONCE);
    actor->rotateTo(spawnPoint.getOrientation(), old_entities::Entity::AT_ONCE);
    return actor;
}

// Does nothing when the entity lacks the animation or the sound cannot be made; otherwise the
// sound is set on the animation, looping.
void attachAnimationSound(boost::shared_ptr<old_entities::Entity> entity, const std::string& animationName,
                          const std::string& soundFileName)
{
    const boost::shared_ptr<animations::Animation> animation = entity->getAnimation(animationName);
    if (!animation)
        return;
    const boost::shared_ptr<audio::Sound> sound = entity->getSoundSource()->createSound(soundFileName);
    if (!sound)
        return;
    sound->setLoop(true);
    animation->setSound(sound);
}

CharacterLoader::CharacterLoader(boost::shared_ptr<CharacterHandler> characterHandler,
                                 boost::shared_ptr<ScareTrapReset> scareTraps,
                                 boost::shared_ptr<SurvivorActionFactory> survivorActions,
                                 boost::shared_ptr<InsanityReset> insanity,
                                 boost::shared_ptr<DustParticles> particles, boost::shared_ptr<TolvekSave> save,
                                 boost::shared_ptr<core::Core> core)
    : characterHandler(characterHandler), save(save), core(core), sprintSystem(boost::make_shared<SprintSystem>()),
      survivorBuilder(boost::make_shared<SurvivorBuilder>(core, sprintSystem, survivorActions)),
      monsterBuilder(boost::make_shared<MonsterBuilder>(core, survivorActions, characterHandler)),
      creation(boost::make_shared<CreationServices>()), scareTraps(scareTraps), particles(particles), insanity(insanity)
{
    // The sprint system goes into the event loop under DEFAULT for the loader's whole life.
    core->addEventHandler(sprintSystem, DEFAULT);
}

CharacterLoader::~CharacterLoader() = default;

boost::shared_ptr<Human> CharacterLoader::buildHuman(boost::shared_ptr<generic_character::CharacterData> data,
                                                     CharacterType type, boost::shared_ptr<Flashlight> flashlight,
                                                     boost::shared_ptr<Inventory> inventory, bool blackLakeWoods)
{
    return survivorBuilder->buildHuman(data, type, flashlight, inventory, blackLakeWoods);
}

boost::shared_ptr<Monster> CharacterLoader::buildSpectrum(boost::shared_ptr<generic_character::CharacterData> data,
                                                          bool blackLakeWoods)
{
    return monsterBuilder->buildSpectrum(data, blackLakeWoods);
}

boost::shared_ptr<Monster> CharacterLoader::buildBlind(boost::shared_ptr<generic_character::CharacterData> data,
                                                       bool blackLakeWoods, bool factory)
{
    return monsterBuilder->buildBlind(data, blackLakeWoods, factory);
}

boost::shared_ptr<Monster> CharacterLoader::buildBerserker(boost::shared_ptr<generic_character::CharacterData> data,
                                                           bool blackLakeWoods)
{
    return monsterBuilder->buildBerserker(data, blackLakeWoods);
}

boost::shared_ptr<Monster> CharacterLoader::buildStatue(boost::shared_ptr<generic_character::CharacterData> data,
                                                        bool blackLakeWoods, const std::string& stageName)
{
    return monsterBuilder->buildStatue(data, blackLakeWoods, stageName);
}

MonsterMakers& CharacterLoader::getMonsterMakers()
{
    return monsterBuilder->getMakers();
}

// Later loads read a copy, so changes to the caller's object afterwards do not reach them.
void CharacterLoader::setCreationServices(const CreationServices& services)
{
    creation = boost::make_shared<CreationServices>(services);
}

void CharacterLoader::unregisterAiMonsterController()
{
    if (!monsterController)
        return;
    // MonsterRoles checks the monster's kind before the controller is taken out.
    MonsterRoles::requireKind(monsterController->getMonster()->getKind());
    // Only the event handler is removed: a computer controller was only added as one.
    core->removeEventHandler(boost::dynamic_pointer_cast<events::EventHandler>(monsterController));
}

void CharacterLoader::unregisterPlayerMonsterController()
{
    if (!monsterController)
        return;
    MonsterRoles::requireKind(monsterController->getMonster()->getKind());
    // A player controller is added as both input and event handler, so both registrations are
    // undone.
    if (const auto input = boost::dynamic_pointer_cast<input::InputHandler>(monsterController))
        core->removeInputHandler(input);
    core->removeEventHandler(boost::dynamic_pointer_cast<events::EventHandler>(monsterController));
}

void CharacterLoader::unregisterMonsterController()
{
    // Needs a controller: every caller here tests for one first.
    switch (monsterController->getKind())
    {
    case MonsterController::LOCAL_PLAYER:
        unregisterPlayerMonsterController();
        break;
    case MonsterController::COMPUTER:
        unregisterAiMonsterController();
        break;
    default:
        // A remote player's controller is in no frame-loop system.
        break;
    }
}

// Removal order: out of the loops first so nothing calls it while it is deactivated, then its
// monster's fall system goes and the pointer is dropped.
void CharacterLoader::removeMonsterController()
{
    if (!monsterController)
        return;
    unregisterMonsterController();
    monsterController->deactivate();
    monsterController->getMonster()->removeFallSystem();
    monsterController.reset();
    // The handler's monster is cleared too, so CharacterFacts reports -1 until a new one is set.
    characterHandler->setMonster(boost::shared_ptr<Monster>());
}

boost::shared_ptr<MonsterController> CharacterLoader::switchMonsterToAi()
{
    if (!monsterController)
        return monsterController;
    unregisterMonsterController();
    // Made from the old controller's monster before monsterController is overwritten.
    const boost::shared_ptr<LocalAiMonsterController> computer =
        monsterRoles.createComputer(monsterController->getMonster());
    core->addEventHandler(computer, INGAME);
    monsterController = computer;
    // With the computer as the monster no trap stays armed.
    scareTraps->requestReset(0.0f, false, 0.0f);
    return monsterController;
}

// No registration and no trap reset here, unlike the switch to the computer: a remote controller
// is in no frame-loop system.
boost::shared_ptr<MonsterController> CharacterLoader::switchMonsterToRemote()
{
    if (!monsterController)
        return monsterController;
    unregisterMonsterController();
    monsterController = monsterRoles.createRemote(monsterController->getMonster());
    return monsterController;
}

// Slots hear of each local-player monster, through emitMonsterCreated.
void CharacterLoader::connectMonsterCreated(const MonsterSignal::slot_type& slot)
{
    monsterCreated.connect(slot);
}

// Takes a survivor out of play: off the living map, out of the event loop and, for the local
// player, out of input, with the particles and insanity that only the local survivor set up reset
// too.
void CharacterLoader::removeHuman(boost::shared_ptr<HumanController> controller)
{
    characterHandler->removeHuman(controller->getHuman());
    if (const auto handler = boost::dynamic_pointer_cast<events::EventHandler>(controller))
        core->removeEventHandler(handler);
    if (controller->getKind() == HumanController::LOCAL_PLAYER)
    {
        if (const auto input = boost::dynamic_pointer_cast<input::InputHandler>(controller))
            core->removeInputHandler(input);
        particles->clearSceneNode();
        insanity->reset();
    }
    controller->release(true);
}

} // namespace tolvek
