/*
 * Gives each statistic and achievement name one constant and lists them in two arrays, eight
 * statistics and thirty-seven achievements, each array in the order its constants are declared.
 * Callers spell a name through a constant, so a mistyped identifier fails to compile where a
 * mistyped string literal would not. Each constant is const at namespace scope and so has internal
 * linkage: every translation unit holds its own copy, so names must be compared by their
 * characters, never by pointer.
 */
#pragma once

// The names under which Steam keeps the player's statistics and achievements.
// Every rule that counts or awards something uses these.

namespace tolvek
{
namespace steam_names
{

// Statistics, all integers.
constexpr const char GAMES_WON[] = "games_won";
// Stored as arrays, not pointers: sizeof gives the name's length plus its terminator, and each is
// usable in constant expressions.
constexpr const char DOORS_UNLOCKED[] = "doors_unlocked";
constexpr const char SURVIVORS_KILLED[] = "survivors_killed";
constexpr const char TRAPS_ACTIVATED[] = "traps_activated";
constexpr const char BARRICADES_BROKEN[] = "barricades_broken";
constexpr const char BATTERIES_PICKED[] = "batteries_picked";
constexpr const char STAGES_WON[] = "stages_won";
constexpr const char CHARACTERS_KILLED[] = "characters_killed";

// Achievements. A win on a stage awards the achievement of the stage's name,
// a monster player's win the monster's name, a kill the victim's name.
constexpr const char PICK_A_SILVER_KEY[] = "pick_a_silver_key";
constexpr const char PICK_A_HAMMER_OR_CROWBAR[] = "pick_a_hammer_or_crowbar";
// Nine mixed-case names, one per stage, ending at WAREHOUSE; the rule that awards a stage win must
// produce this spelling exactly, capitals and underscores included.
constexpr const char BLACK_LAKE_ASYLUM[] = "Black_Lake_Asylum";
constexpr const char BODOM_HOTEL[] = "Bodom_Hotel";
constexpr const char BRIGHT_HOTEL[] = "Bright_Hotel";
constexpr const char FACTORY[] = "Factory";
constexpr const char HUND_HILLS_ASYLUM[] = "Hund_Hills_Asylum";
constexpr const char PINES_GRILL_RESTAURANT[] = "Pines_Grill_Restaurant";
constexpr const char ROSE_CRIMSON_HOTEL[] = "Rose_Crimson_Hotel";
constexpr const char SERENITY_ASYLUM[] = "Serenity_Asylum";
constexpr const char WAREHOUSE[] = "Warehouse";
constexpr const char WIN_ALL_STAGES[] = "win_all_stages";
constexpr const char WIN_10_GAMES[] = "win_10_games";
constexpr const char WIN_50_GAMES[] = "win_50_games";
constexpr const char LIFE_ZERO[] = "life_zero";
constexpr const char LAST_MAN_STANDING[] = "last_man_standing";
constexpr const char NO_MAN_STANDS_ALONE[] = "no_man_stands_alone";
constexpr const char UNLOCK_25_DOORS[] = "unlock_25_doors";
constexpr const char UNLOCK_100_DOORS[] = "unlock_100_doors";
constexpr const char BREAK_6_BARRICADES[] = "break_6_barricades";
constexpr const char HOLD_MORE_THAN_10_ITEMS[] = "hold_more_than_10_items";
constexpr const char PICK_30_BATTERIES[] = "pick_30_batteries";
// Spelled with a leading capital, unlike the goal names around them; a name built from the monster
// in play has to match character for character.
constexpr const char LURKER[] = "Lurker";
constexpr const char PHANTOM[] = "Phantom";
constexpr const char MARY[] = "Mary";
constexpr const char NO_FUN_ALLOWED[] = "no_fun_allowed";
constexpr const char I_SEE_YOU[] = "i_see_you";
constexpr const char BERSERKER[] = "berserker";
constexpr const char ACTIVATE_25_TRAPS[] = "activate_25_traps";
constexpr const char ACTIVATE_100_TRAPS[] = "activate_100_traps";
// Mixed case like the stage and monster entries, among otherwise lowercase identifiers.
constexpr const char JOHN[] = "John";
constexpr const char SCOTT[] = "Scott";
constexpr const char MIA[] = "Mia";
constexpr const char JACOB[] = "Jacob";
constexpr const char KILL_ALL_CHARACTERS[] = "kill_all_characters";
constexpr const char KILL_15_SURVIVORS[] = "kill_15_survivors";
constexpr const char KILL_30_SURVIVORS[] = "kill_30_survivors";

// In the order they are registered with Steam.
constexpr const char* const STATISTICS[] = {GAMES_WON,         DOORS_UNLOCKED,   SURVIVORS_KILLED, TRAPS_ACTIVATED,
                                            BARRICADES_BROKEN, BATTERIES_PICKED, STAGES_WON,       CHARACTERS_KILLED};
// Thirty-seven entries, each pointing at one constant above, so the array shares the constants'
// storage and stays usable in constant expressions.
constexpr const char* const ACHIEVEMENTS[] = {
    PICK_A_SILVER_KEY, PICK_A_HAMMER_OR_CROWBAR, BLACK_LAKE_ASYLUM, BODOM_HOTEL, BRIGHT_HOTEL, FACTORY,
    HUND_HILLS_ASYLUM, PINES_GRILL_RESTAURANT, ROSE_CRIMSON_HOTEL, SERENITY_ASYLUM, WAREHOUSE, WIN_ALL_STAGES,
    WIN_10_GAMES, WIN_50_GAMES, LIFE_ZERO, LAST_MAN_STANDING, NO_MAN_STANDS_ALONE, UNLOCK_25_DOORS,
    UNLOCK_100_DOORS, BREAK_6_BARRICADES, HOLD_MORE_THAN_10_ITEMS, PICK_30_BATTERIES, LURKER, PHANTOM, MARY,
    NO_FUN_ALLOWED, I_SEE_YOU, BERSERKER, ACTIVATE_25_TRAPS, ACTIVATE_100_TRAPS, JOHN, SCOTT, MIA, JACOB,
    KILL_ALL_CHARACTERS, KILL_15_SURVIVORS, KILL_30_SURVIVORS};

} // namespace steam_names
} // namespace tolvek
