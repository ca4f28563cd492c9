#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/tracking.hpp>

namespace tolvek
{

// The player's key bindings, each a code of the common button numbering, with
// the mouse settings. One record per run: the settings record keeps it and the
// systems that read bindings hold it, so it is changed in place, never replaced.
class Controls
{
public:
    // Also clears the spare field.
    void setDefaults() { *this = Controls(); }

    // The bindings in the order the settings file holds them.
    std::vector<std::int32_t> bindings() const;
    // Puts the default back in place of each value that would be misused: a
    // code outside the button numbering or a sensitivity that is not a number.
    // True when there was one.
    bool putBackUnusable();

    // Push to talk comes before pause in the file.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& moveForward& moveBack& moveLeft& moveRight& slowWalk& crouch& run& pushToTalk& pause& transform&
            grab& switchFlashlight& attack& teleport& start& spectateNext& guiAccept& guiReturn& tab&
                mouseSensitivity& invertMouseX& invertMouseY;
    }

    std::int32_t moveForward = 17; // W
    std::int32_t moveBack = 31; // S
    std::int32_t moveLeft = 30; // A
    std::int32_t moveRight = 32; // D
    std::int32_t slowWalk = 56; // left Alt
    std::int32_t crouch = 29; // left Ctrl
    std::int32_t run = 42; // left Shift
    std::int32_t pause = 1; // Esc
    // Kept for the record's shape; nothing reads or writes it.
    std::int32_t unused = 0;
    std::int32_t pushToTalk = 46; // C
    std::int32_t transform = 18; // E
    std::int32_t grab = 238; // left mouse button
    std::int32_t switchFlashlight = 239; // right mouse button
    std::int32_t attack = 238;
    std::int32_t teleport = 239;
    std::int32_t start = 28; // Return
    std::int32_t spectateNext = 238;
    std::int32_t guiAccept = 238;
    std::int32_t guiReturn = 1;
    std::int32_t tab = 15;
    float mouseSensitivity = 1.25f;
    bool invertMouseX = false;
    bool invertMouseY = false;
};

} // namespace tolvek

// Read and written only through the settings record's shared pointer.
BOOST_CLASS_TRACKING(tolvek::Controls, boost::serialization::track_always)
