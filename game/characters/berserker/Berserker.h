#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "game/characters/monsters/Monster.h"

namespace audio
{
class Sound;
}

namespace tolvek
{

class Energy;

// The monster that kills only in a frenzy, paid for with the energy it
// gathers by watching survivors, and that teleports between the stage's
// extra spawn points.
class Berserker : public Monster
{
public:
    typedef boost::signals2::signal<void()> FrenzySignal;
    static constexpr float MAXIMUM_ENERGY = 8.0f;
    static constexpr float BASE_GAIN = 0.04f;
    static constexpr float FRENZY_COST = 8.0f;
    static constexpr float TELEPORT_COST = 1.0f;
    static constexpr float FRENZY_TIME = 7.0f;
    static constexpr float NO_FRENZY_TIME = -1.0f;
    static constexpr float SLOW_WALK_REFERENCE_SPEED = 0.64f;
    static constexpr float WALK_REFERENCE_SPEED = 3.0f;
    static constexpr float ATTACK_SPEED = 2.0f;

    // The sounds may be empty where nothing is heard; the cry starts at once.
    Berserker(boost::shared_ptr<generic_character::CharacterData> data,
              boost::shared_ptr<generic_character::CharacterActions> actions,
              boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<audio::Sound> scream,
              boost::shared_ptr<audio::Sound> cry);
    ~Berserker() override;

    int getKind() const override { return BERSERKER; }
    // The received ability flag is the frenzy.
    void applyAbilityState(boost::shared_ptr<CharacterStateInfo> state) override;

    // Pays the frenzy's cost (clamped at 0) and starts it; nothing while in one.
    void startFrenzy();
    // Nothing outside a frenzy.
    void endFrenzy();
    // The local player's clock: the frenzy ends the first tick its time runs out.
    void advanceFrenzy(float dt);

    bool isInFrenzy() const { return frenzy; }
    float getFrenzyTimeLeft() const { return frenzyTimeLeft; }
    float getFrenzyCost() const { return FRENZY_COST; }
    float getTeleportCost() const { return TELEPORT_COST; }
    boost::shared_ptr<Energy> getEnergy() const { return energy; }

    // Connecting while already in (or out of) frenzy emits that signal at
    // once, so every slot on it must bear a second run.
    boost::signals2::connection connectFrenzyStarted(const FrenzySignal::slot_type& slot);
    boost::signals2::connection connectFrenzyEnded(const FrenzySignal::slot_type& slot);

private:
    static void play(const boost::shared_ptr<audio::Sound>& sound);
    static void stop(const boost::shared_ptr<audio::Sound>& sound);

    boost::shared_ptr<Energy> energy;
    float frenzyTimeLeft = NO_FRENZY_TIME;
    bool frenzy = false;
    FrenzySignal frenzyStarted;
    FrenzySignal frenzyEnded;
    boost::shared_ptr<audio::Sound> scream;
    boost::shared_ptr<audio::Sound> cry;
};

} // namespace tolvek
