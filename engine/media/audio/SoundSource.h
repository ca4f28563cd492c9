#pragma once

#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/utils/PointerList.h"

namespace audio
{

class Sound;
class SoundFactory;

// The positional sounds of one world object; they move with it and are heard as
// loud as the system's attenuators say.
class SoundSource : public boost::enable_shared_from_this<SoundSource>
{
public:
    typedef boost::signals2::signal<void(SoundSource*)> ReleasedSignal;

    explicit SoundSource(boost::shared_ptr<SoundFactory> factory);
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    virtual ~SoundSource();

    // Empty when the file cannot be opened. A new sound stays silent until the
    // next listener update gives it the source's gain.
    boost::shared_ptr<Sound> createSound(const std::string& fileName);

    void setPosition(const algebra::Vector3d& position);
    const algebra::Vector3d& getPosition() const { return position; }
    void setVolume(float volume);

    void pauseAll();
    void resumeAll();

    // Silences and drops every sound; the system then forgets this source.
    void release();
    boost::signals2::connection connectReleased(const ReleasedSignal::slot_type& slot);

    std::size_t getSoundCount() const { return sounds.size(); }
    const utils::PointerList<Sound>& getSounds() const { return sounds; }

private:
    boost::shared_ptr<SoundFactory> factory;
    utils::PointerList<Sound> sounds;
    algebra::Vector3d position;
    ReleasedSignal released;
};

} // namespace audio
