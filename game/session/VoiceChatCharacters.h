#pragma once

namespace tolvek
{

// What voice chat asks of the characters in play beyond the session's facts
// (who is alive, which monster is in play, where they stand). Until the
// Spectrum answers, it never shows its physical form, so a Spectrum player
// neither talks nor hears in a game.
class VoiceChatCharacters
{
public:
    virtual ~VoiceChatCharacters() = default;

    // The Spectrum in play is in its physical form, not a ghost.
    virtual bool spectrumInPhysicalForm() const { return false; }
};

} // namespace tolvek
