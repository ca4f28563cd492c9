#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/media/audio/Sound.h"

namespace tolvek
{

// What a survivor can hold: the name shown in texts, the inventory icon and
// the sound of picking it up.
class ItemData
{
public:
    ItemData(const std::string& name, const std::string& icon, boost::shared_ptr<audio::Sound> sound)
        : name(name), icon(icon), sound(sound)
    {
    }
    virtual ~ItemData() = default;

    std::string getName() const { return name; }
    std::string getIcon() const { return icon; }
    boost::shared_ptr<audio::Sound> getSound() const { return sound; }

private:
    std::string name;
    std::string icon;
    boost::shared_ptr<audio::Sound> sound;
};

} // namespace tolvek
