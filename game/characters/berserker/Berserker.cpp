/*
 * Sets up the Berserker's walking speeds, attack pace, energy pool and looping cry, and runs its
 * frenzy. Starting a frenzy pays its cost, plays the scream, stops the cry and fires the started
 * signal. Ending it plays the cry again and fires the ended signal. Both act only on a real
 * change. advanceFrenzy counts the frenzy's time down and ends it once the time drops below zero.
 * applyAbilityState lets a flag received from the network start or end the frenzy. Connecting to
 * either signal fires it at once when the state already matches, which runs every slot on it, not
 * only the new one.
 */
#include "game/characters/berserker/Berserker.h"

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "game/characters/Energy.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/protocol/CharacterStateInfo.h"

namespace tolvek
{

Berserker::Berserker(boost::shared_ptr<generic_character::CharacterData> data,
                     boost::shared_ptr<generic_character::CharacterActions> actions,
                     boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<audio::Sound> scream,
                     boost::shared_ptr<audio::Sound> cry)
    : Monster(data, actions, monsterActions),
      energy(boost::make_shared<Energy>(MAXIMUM_ENERGY, BASE_GAIN, BASE_GAIN, 0.0f)),
      scream(scream),
      cry(cry)
{
    // The slow stalk walks at 0.64 and the fast move, used in a frenzy, at 3.0; each action may be
    // absent.
    if (actions->move)
        actions->move->setReferenceSpeed(SLOW_WALK_REFERENCE_SPEED);
    if (actions->fastMove)
        actions->fastMove->setReferenceSpeed(WALK_REFERENCE_SPEED);
    if (monsterActions && monsterActions->attack && monsterActions->attack->getAnimation())
        monsterActions->attack->getAnimation()->setSpeed(ATTACK_SPEED, false);
    // The cry loops from construction until a frenzy stops it.
    if (cry)
    {
        cry->setLoop(true);
        cry->play();
    }
}

Berserker::~Berserker() = default;

void Berserker::applyAbilityState(boost::shared_ptr<CharacterStateInfo> state)
{
    if (!state)
        return;
    if (state->abilityActive)
        startFrenzy();
    else
        endFrenzy();
}

void Berserker::startFrenzy()
{
    // The guard makes a repeated ability flag harmless, so the cost is paid only once per frenzy.
    if (frenzy)
        return;
    energy->add(-FRENZY_COST);
    frenzy = true;
    frenzyTimeLeft = FRENZY_TIME;
    play(scream);
    stop(cry);
    frenzyStarted();
}

void Berserker::endFrenzy()
{
    if (!frenzy)
        return;
    frenzy = false;
    // -1 is the value advanceFrenzy treats as no frenzy running.
    frenzyTimeLeft = NO_FRENZY_TIME;
    play(cry);
    frenzyEnded();
}

void Berserker::advanceFrenzy(float dt)
{
    // With 0.3 s left and dt 0.5, the time becomes -0.2 and the frenzy ends. At exactly 0 it lasts
    // one more tick, since the test is strictly below zero.
    if (frenzyTimeLeft < 0)
        return;
    frenzyTimeLeft -= dt;
    if (frenzyTimeLeft < 0)
        endFrenzy();
}

boost::signals2::connection Berserker::connectFrenzyStarted(const FrenzySignal::slot_type& slot)
{
    // The slot is connected first, so the immediate emit also reaches it.
    boost::signals2::connection connection = frenzyStarted.connect(slot);
    if (frenzy)
        frenzyStarted();
    return connection;
}

boost::signals2::connection Berserker::connectFrenzyEnded(const FrenzySignal::slot_type& slot)
{
    boost::signals2::connection connection = frenzyEnded.connect(slot);
    if (!frenzy)
        frenzyEnded();
    return connection;
}

void Berserker::play(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->play();
}

void Berserker::stop(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->stop();
}

} // namespace tolvek
