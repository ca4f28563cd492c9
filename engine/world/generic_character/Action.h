#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace animations
{
class Animation;
}

namespace generic_character
{

class CharacterData;

// One thing a character can do, with the clip it plays.
class Action
{
public:
    // A name the actor has no animation for leaves the action without a clip.
    Action(boost::shared_ptr<CharacterData> data, const std::string& clipName);
    virtual ~Action();

    virtual void run() = 0;

    bool hasAnimation() const { return static_cast<bool>(clip); }
    void playAnimation();
    boost::shared_ptr<animations::Animation> getAnimation() const { return clip; }
    boost::shared_ptr<CharacterData> getData() const { return data; }

protected:
    boost::shared_ptr<CharacterData> data;
    boost::shared_ptr<animations::Animation> clip;
};

} // namespace generic_character
