/*
 * Feeds the Blind's hearing with this stage's characters. It finds the Blind, lists the living
 * survivors of types 0 to 3 with their noise, and shows a heard survivor through the walls or
 * hides it again. The hearing sounds are looked up by their enum value, and achievements go
 * through the Steam interface when one was given.
 */
#include "game/characters/survivors/HumanHearingStage.h"

#include "engine/core/steam/SteamApi.h"
#include "engine/media/audio/Sound.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/statue/CloneFigure.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

HumanHearingStage::HumanHearingStage(boost::shared_ptr<CharacterHandler> characters, Sounds sounds,
                                     boost::shared_ptr<steam::SteamApi> steam)
    : characters(characters), sounds(sounds), steam(steam)
{
}

// False, with position left untouched, when there is no monster or the monster is not the Blind.
bool HumanHearingStage::blindPosition(algebra::Vector3d& position) const
{
    const boost::shared_ptr<Monster> monster = characters->getMonster();
    if (!monster || monster->getKind() != Monster::BLIND)
        return false;
    position = monster->getActor()->getPosition();
    return true;
}

std::vector<Hearable> HumanHearingStage::livingSurvivors() const
{
    std::vector<Hearable> survivors;
    // Types 0 to 3; an empty slot or a dead survivor is skipped, so the list may be empty.
    for (int type = 0; type < 4; ++type)
    {
        const boost::shared_ptr<Human> human = characters->getHuman(type);
        if (!human || human->isDead())
            continue;
        Hearable hearable;
        hearable.type = type;
        hearable.position = human->getActor()->getPosition();
        hearable.noiseLevel = human->getNoiseLevel();
        hearable.crouched = human->isCrouching();
        hearable.madeNoise = human->hasMadeNoise();
        survivors.push_back(hearable);
    }
    return survivors;
}

void HumanHearingStage::clearNoise(int type)
{
    if (const boost::shared_ptr<Human> human = characters->getHuman(type))
        human->clearMadeNoise();
}

void HumanHearingStage::reveal(int type)
{
    const boost::shared_ptr<Human> human = characters->getHuman(type);
    // An already visible survivor is left alone, so the see-through material and HEARD_VALUE are
    // set only when it turns from hidden to shown.
    if (!human || human->getActor()->isVisible())
        return;
    human->show();
    human->getActor()->setMaterial(CloneFigure::THROUGH_WALLS_MATERIAL);
    human->getActor()->setCustomParameter(HEARD_VALUE);
}

void HumanHearingStage::conceal(int type)
{
    auto hide = [](const boost::shared_ptr<Human>& human) {
        human->hide();
        human->getActor()->restoreMaterials();
        human->getActor()->setCustomParameter(PLAIN_VALUE);
    };
    // A living survivor of the type is hidden alone; otherwise each dead body recorded with that
    // type is hidden.
    if (const boost::shared_ptr<Human> human = characters->getHuman(type))
    {
        hide(human);
        return;
    }
    for (const auto& entry : characters->getDeadHumans())
        if (entry.second && entry.second->getType() == type)
            hide(entry.second);
}

void HumanHearingStage::play(Sound sound)
{
    if (auto held = soundOf(sound))
        held->play();
}

void HumanHearingStage::stop(Sound sound)
{
    if (auto held = soundOf(sound))
        held->stop();
}

bool HumanHearingStage::isPlaying(Sound sound) const
{
    auto held = soundOf(sound);
    return held && held->isPlaying();
}

void HumanHearingStage::award(const char* achievement)
{
    bool achieved = false;
    // Nothing happens without a Steam interface or when the achievement is already held; a failed
    // read still sets and stores it.
    if (!steam || (steam->getAchievement(achievement, achieved) && achieved))
        return;
    steam->setAchievement(achievement);
    steam->storeStats();
}

boost::shared_ptr<audio::Sound> HumanHearingStage::soundOf(Sound sound) const
{
    switch (sound)
    {
    case HEARING_MUSIC:
        return sounds.hearingMusic;
    case BLIND_MUSIC:
        return sounds.blindMusic;
    case HEARD_SOUND:
        return sounds.heardSound;
    }
    // A value outside the three sounds gives an empty pointer, which play, stop and isPlaying
    // treat as no sound.
    return boost::shared_ptr<audio::Sound>();
}

} // namespace tolvek
