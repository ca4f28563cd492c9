#pragma once

namespace tolvek
{

// The places the game client's observers are registered at: each tick's
// messages reach them in this order, whatever order they are built in. The
// lobby's rows are read in the character window's place and its settings in
// the lobby window's.
namespace observer_place
{
enum Place : int
{
    STAGE_HANDLER,
    VOICE_CHAT_HANDLER,
    KICK_HANDLER,
    END_GAME_HANDLER,
    DEATH_SYSTEM,
    BLIND_MONSTER_HEARING_SYSTEM,
    ITEM_SYSTEM,
    SCARE_TRAP_SYSTEM,
    MANIPULATION_SYSTEM,
    BERSERKER_TELEPORT_SYSTEM,
    STATUE_CLONES_SYSTEM,
    GAME_STATE_HANDLER,
    GAME_NETWORK_HANDLER,
    AUTOMATIC_LOGIN_HANDLER,
    PROFILE_WINDOW_HANDLER,
    LOGIN_WINDOW_HANDLER,
    RESET_PASSWORD_WINDOW_HANDLER,
    REGISTER_WINDOW_HANDLER,
    LOBBY_WINDOW_HANDLER,
    CHARACTER_SELECTION_WINDOW_HANDLER,
    CHAT_WINDOW_HANDLER,
    GAME_SESSION_LISTBOX_HANDLER,
    JOIN_GAME_WINDOW_HANDLER,
    START_GAME_HANDLER,
    PLAYERS_STATS_HANDLER
};
} // namespace observer_place

} // namespace tolvek
