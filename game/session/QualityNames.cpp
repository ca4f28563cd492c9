/*
 * Converts the save's shadow size and FXAA level to and from the names the settings menu lists. A
 * shadow name's index picks the size from SHADOW_SIZES, while an FXAA name's index is the level
 * itself. A name not in a list leaves the setting unchanged, and a setting without a name reads as
 * "Unknown".
 */
#include <algorithm>
#include <array>

#include "game/session/TolvekSave.h"

namespace tolvek
{

namespace
{

const char* const UNKNOWN = "Unknown";
// Index i names SHADOW_SIZES[i].
const std::array<const char*, 5> SHADOW_NAMES = {"Very Low", "Low", "Medium", "High", "Very High"};
// Index i names FXAA level i.
const std::array<const char*, 6> FXAA_NAMES = {"Off", "Very Low", "Low", "Medium", "High", "Very High"};

template <std::size_t N>
boost::shared_ptr<std::vector<std::string>> namesOf(const std::array<const char*, N>& names)
{
    // A new vector on each call, so callers may change it without touching the tables.
    return boost::shared_ptr<std::vector<std::string>>(new std::vector<std::string>(names.begin(), names.end()));
}

// N when no name matches.
template <std::size_t N>
std::size_t indexOf(const std::array<const char*, N>& names, const std::string& name)
{
    // Example: "Medium" gives 2 in SHADOW_NAMES, while an unlisted name gives 5, the array's size,
    // which the setters take as no match.
    return std::find(names.begin(), names.end(), name) - names.begin();
}

} // namespace

boost::shared_ptr<std::vector<std::string>> TolvekSave::getShadowQualityNames()
{
    return namesOf(SHADOW_NAMES);
}

std::string TolvekSave::getShadowQuality() const
{
    // A shadowSize that is not in SHADOW_SIZES has no name.
    const auto found = std::find(SHADOW_SIZES.begin(), SHADOW_SIZES.end(), shadowSize);
    return found == SHADOW_SIZES.end() ? UNKNOWN : SHADOW_NAMES[found - SHADOW_SIZES.begin()];
}

void TolvekSave::setShadowQuality(const std::string& name)
{
    const std::size_t index = indexOf(SHADOW_NAMES, name);
    if (index < SHADOW_NAMES.size())
        shadowSize = SHADOW_SIZES[index];
}

boost::shared_ptr<std::vector<std::string>> TolvekSave::getFxaaQualityNames()
{
    return namesOf(FXAA_NAMES);
}

std::string TolvekSave::getFxaaQuality() const
{
    // Levels outside 0 to 5 read as "Unknown".
    if (fxaaLevel < 0 || fxaaLevel >= static_cast<std::int32_t>(FXAA_NAMES.size()))
        return UNKNOWN;
    return FXAA_NAMES[fxaaLevel];
}

void TolvekSave::setFxaaQuality(const std::string& name)
{
    const std::size_t index = indexOf(FXAA_NAMES, name);
    if (index < FXAA_NAMES.size())
        fxaaLevel = static_cast<std::int32_t>(index);
}

} // namespace tolvek
