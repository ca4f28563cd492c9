#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"

namespace audio
{
class Sound;
}

namespace tolvek
{

class PovComponent;
class StatueStateComponent;

// The Statue's sounds; any may be missing.
struct StatueSoundSet
{
    boost::shared_ptr<audio::Sound> statueMusic;
    boost::shared_ptr<audio::Sound> killModeMusic;
    boost::shared_ptr<audio::Sound> survivorKillMusic;
    boost::shared_ptr<audio::Sound> snarl;
    boost::shared_ptr<audio::Sound> near;
};

// The music of each mode, told apart for the Statue's player and the others.
class StatueMusicsAndSoundsComponent : public entities::Component
{
public:
    explicit StatueMusicsAndSoundsComponent(StatueSoundSet sounds);

    void initialise() override;
    void uninitialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

private:
    void refreshMusic();

    boost::shared_ptr<PovComponent> pov;
    boost::shared_ptr<StatueStateComponent> state;
    StatueSoundSet sounds;
};

} // namespace tolvek
