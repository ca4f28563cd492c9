#pragma once

#include <string>

#include "engine/core/entities/Component.h"
#include "game/characters/statue/StatueModes.h"

namespace tolvek
{

// The Statue's mode and the traps it still needs to leave the trapper mode.
// Every change of mode is announced to the entity, even to the same mode.
class StatueStateComponent : public entities::Component
{
public:
    static constexpr int TRAPS_NEEDED = 16;

    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    int getMode() const { return mode; }
    void setMode(int value);
    int getTrapsArmed() const { return trapsArmed; }
    int getTrapsNeeded() const { return trapsNeeded; }
    // "Traps: 3 / 16".
    static std::string trapsText(int armed, int needed);

private:
    int mode = TRAPPER;
    int trapsNeeded = TRAPS_NEEDED;
    int trapsArmed = 0;
    std::string lastArmedText;
    std::string lastNeededText;
};

} // namespace tolvek
