#pragma once

#include <vector>

#include "engine/core/algebra/Vector3d.h"
#include "game/session/SteamStatNames.h"

namespace tolvek
{

// How far the Blind hears a survivor.
namespace blind_hearing
{

// By the survivor's noise level (standing, slow walk, walk, run), its crouch
// and the stage.
float movementRadius(int noiseLevel, bool crouched, bool blackLakeWoods);
// A flashlight switched is heard at least this far.
float switchRadius(bool blackLakeWoods);
// Seconds a heard survivor stays heard.
float hearingSeconds(bool blackLakeWoods);
// A triggered trap gives away the survivors near it while the Blind is not far.
bool heardByTrap(const algebra::Vector3d& trap, const algebra::Vector3d& survivor, const algebra::Vector3d& blind);

} // namespace blind_hearing

// A living survivor as the hearing sees it.
struct Hearable
{
    int type = -1;
    algebra::Vector3d position;
    int noiseLevel = 0;
    bool crouched = false;
    // Its flashlight was switched since the last hearing.
    bool madeNoise = false;
};

// What the hearing reads and changes in the world of this copy.
class HearingStage
{
public:
    enum Sound
    {
        HEARING_MUSIC,
        BLIND_MUSIC,
        HEARD_SOUND
    };
    static constexpr const char* ACHIEVEMENT = steam_names::I_SEE_YOU;

    virtual ~HearingStage() = default;

    // False unless the monster in play is the Blind.
    virtual bool blindPosition(algebra::Vector3d& position) const = 0;
    virtual std::vector<Hearable> livingSurvivors() const = 0;
    virtual void clearNoise(int type) = 0;
    // Shows the living survivor of that type through the walls, unless it is
    // missing or already shown.
    virtual void reveal(int type) = 0;
    // Hides the living survivor of that type, or else its dead bodies.
    virtual void conceal(int type) = 0;
    virtual void play(Sound sound) = 0;
    virtual void stop(Sound sound) = 0;
    virtual bool isPlaying(Sound sound) const = 0;
    // Sets the achievement unless it is set already.
    virtual void award(const char* achievement) = 0;
};

} // namespace tolvek
