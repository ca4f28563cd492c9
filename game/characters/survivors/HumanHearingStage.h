#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/blind/BlindHearing.h"

namespace audio
{
class Sound;
}

namespace steam
{
class SteamApi;
}

namespace tolvek
{

class CharacterHandler;

// The hearing in the stage's characters, with the hearing sounds and the
// achievement of this copy.
class HumanHearingStage : public HearingStage
{
public:
    // Custom shader value of a survivor heard through the walls.
    static constexpr int HEARD_VALUE = 20;
    static constexpr int PLAIN_VALUE = 0;

    struct Sounds
    {
        boost::shared_ptr<audio::Sound> hearingMusic;
        boost::shared_ptr<audio::Sound> blindMusic;
        boost::shared_ptr<audio::Sound> heardSound;
    };

    HumanHearingStage(boost::shared_ptr<CharacterHandler> characters, Sounds sounds,
                      boost::shared_ptr<steam::SteamApi> steam);

    bool blindPosition(algebra::Vector3d& position) const override;
    std::vector<Hearable> livingSurvivors() const override;
    void clearNoise(int type) override;
    void reveal(int type) override;
    void conceal(int type) override;
    void play(Sound sound) override;
    void stop(Sound sound) override;
    bool isPlaying(Sound sound) const override;
    void award(const char* achievement) override;

private:
    boost::shared_ptr<audio::Sound> soundOf(Sound sound) const;

    boost::shared_ptr<CharacterHandler> characters;
    Sounds sounds;
    boost::shared_ptr<steam::SteamApi> steam;
};

} // namespace tolvek
