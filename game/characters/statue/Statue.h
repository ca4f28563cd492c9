#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/entities/Entity.h"
#include "engine/core/utils/PointerList.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/statue/StatueMusicsAndSoundsComponent.h"

namespace animations
{
class Animation;
}

namespace core
{
class Core;
}

namespace tolvek
{

class EntityUpdater;
class Human;
class StatueClonesSystem;
class StatueViews;

// The fourth monster: it arms traps unseen, seeks, then hunts for a while.
// Its modes live in its component entity. Seen from another copy it does not
// glide: each received state is applied at most once per interval, the
// figure jumping there and freezing in a new pose.
class Statue : public Monster
{
public:
    static constexpr float FIRST_STATE_INTERVAL = 1.0f;
    static constexpr const char CLIPS[6][16] = {"idle",       "walking",         "walk45Right",
                                                "walk45Left", "walkStrafeRight", "walkStrafeLeft"};
    // Seconds from any fixed start.
    typedef boost::function<double()> Clock;

    // What the Statue shows and plays on this copy, and where it ticks.
    struct Parts
    {
        boost::shared_ptr<StatueViews> views;
        StatueSoundSet sounds;
        Clock clock;
        // Without a core the entity is updated by nobody (tests do it).
        boost::shared_ptr<core::Core> core;
    };

    // Throws std::runtime_error naming a clip the actor lacks.
    Statue(boost::shared_ptr<generic_character::CharacterData> data,
           boost::shared_ptr<generic_character::CharacterActions> actions,
           boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<StatueClonesSystem> clonesSystem,
           const std::string& stageName, bool blackLakeWoods, Parts parts);
    ~Statue() override;

    int getKind() const override { return STATUE; }
    void setStateInfo(boost::shared_ptr<CharacterStateInfo> state) override;
    boost::shared_ptr<MonsterInfo> getMonsterInfo() override;
    void applyAbilityState(boost::shared_ptr<CharacterStateInfo> state) override;
    void applyMonsterInfo(boost::shared_ptr<MonsterInfo> info) override { applyRemoteMonsterInfo(info); }
    virtual void applyRemoteMonsterInfo(boost::shared_ptr<MonsterInfo> info);

    void setMode(int mode);
    int getMode() const;
    void addHuman(boost::shared_ptr<Human> human);
    void notifyTrapArmed();
    // The updater leaves every event system and the entity stops.
    void shutdown();

    // Where the last received state puts it, whether or not it stands there yet.
    algebra::Vector3d getReceivedPosition();
    boost::shared_ptr<entities::Entity> getEntity() const { return entity; }
    boost::shared_ptr<StatueClonesSystem> getClonesSystem() const { return clonesSystem; }
    float getStateInterval() const { return stateInterval; }
    void setStateInterval(float value) { stateInterval = value; }

private:
    void applyState(const CharacterStateInfo& state);

    boost::shared_ptr<StatueClonesSystem> clonesSystem;
    boost::shared_ptr<EntityUpdater> updater;
    boost::shared_ptr<entities::Entity> entity;
    utils::PointerList<animations::Animation> animations;
    float stateInterval = FIRST_STATE_INTERVAL;
    Clock clock;
    boost::shared_ptr<core::Core> core;
    bool clockStarted = false;
    double clockStart = 0;
    double throttleStart = 0;
};

} // namespace tolvek
