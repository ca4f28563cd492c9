#pragma once

namespace tolvek
{

// Systems the program creates at start, under which the game registers its
// handlers and plays its music: the running game's event and input systems,
// and the sound system of the monsters' music.
const char* const INGAME = "Ingame";
const char* const AMBIENT_MUSIC = "AmbientMusic";

} // namespace tolvek
