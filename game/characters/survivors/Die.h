#pragma once

#include <string>
#include <boost/shared_ptr.hpp>
#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Action.h"

class btBoxShape;

namespace audio
{
class Sound;
}

namespace tolvek
{

// A survivor's death: a scream, the death clip, and then the body lies on the
// ground where others can loot it.
class Die : public generic_character::Action
{
public:
    Die(boost::shared_ptr<generic_character::CharacterData> data, const std::string& clipName,
        boost::shared_ptr<audio::Sound> scream);
    ~Die() override;
    void run() override;
    // For survivors that were dead before this copy saw them.
    void runSilently();
    // Lays the body down: a flat shape that blocks nothing, the controller off.
    void turnIntoBody();

    static constexpr int BODY_COLLISION_FLAGS = 4;

private:
    void kill(bool scream);

    boost::shared_ptr<audio::Sound> scream;
    boost::shared_ptr<btBoxShape> bodyShape;
    algebra::Vector3d bodyMeshOffset;
    // The clip outlives this action; its end reaches the action only while this lives.
    boost::shared_ptr<int> alive;
};

} // namespace tolvek
