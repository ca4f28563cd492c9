#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"
#include "engine/core/utils/PointerList.h"

namespace audio
{
class Sound;
}

namespace tolvek
{

class Human;
class Manipulate;
class ScareTrapReset;
class StageComponent;
class StatueStateComponent;

// The parts of the Statue's entity that only its own player's copy has.

// Back in the trapper mode the Statue drops what it holds and the traps are
// re-armed for it; entering the seeker mode it hears that it is ready.
class LocalStatueComponent : public entities::Component
{
public:
    LocalStatueComponent(boost::shared_ptr<Manipulate> manipulate, boost::shared_ptr<ScareTrapReset> scareTraps,
                         boost::shared_ptr<audio::Sound> readySound);

    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

private:
    boost::shared_ptr<StageComponent> stage;
    boost::shared_ptr<Manipulate> manipulate;
    boost::shared_ptr<ScareTrapReset> scareTraps;
    boost::shared_ptr<audio::Sound> readySound;
};

// The Statue's player sees no item, battery or arm: only traps and exits.
class LocalStatueObjectViewComponent : public entities::Component
{
public:
    // Hides every object whose mask is in [1, 505] but the traps and exits.
    typedef boost::function<void()> HideObjects;

    explicit LocalStatueObjectViewComponent(HideObjects hideObjects) : hideObjects(hideObjects) {}
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    static bool staysVisible(int mask);

private:
    HideObjects hideObjects;
};

// In the trapper mode the Statue's player sees no survivor at all.
class LocalStatueHumansViewComponent : public entities::Component
{
public:
    LocalStatueHumansViewComponent();
    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

private:
    void refresh();

    boost::shared_ptr<StatueStateComponent> state;
    utils::PointerList<Human> survivors;
};

// Hints in the message log as the modes change.
class LocalStatueMessagesComponent : public entities::Component
{
public:
    static constexpr const char TRAPPER_HINT[] =
        "Arm traps to collect energy to enter next mode and produce statue clones";
    static constexpr const char SEEKER_HINT[] = "Find a prey to hunt";
    typedef boost::function<std::string()> KeyName;

    // The display name of the transform key.
    explicit LocalStatueMessagesComponent(KeyName transformKeyName) : transformKeyName(transformKeyName) {}
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    static std::string destroyerHint(const std::string& keyName);

private:
    KeyName transformKeyName;
    bool killHintShown = false;
};

} // namespace tolvek
