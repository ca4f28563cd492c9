#pragma once

namespace tolvek
{

struct MonsterKindParts;

// The Spectrum is built as its own class; its player gets the local set-up
// and the computer its own Spectrum.
void wireSpectrum(const MonsterKindParts& parts);

} // namespace tolvek
