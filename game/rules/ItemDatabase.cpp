/*
 * Builds the item table from a text constant compiled into the program. Each row is parsed into an
 * ItemData with a spaced-out name, an icon file name and a pick-up sound fetched through a lookup
 * function. The parameterless load takes that lookup from the engine core, while the other
 * overload accepts any lookup. A count check and a fallback invalid item complete the load.
 * getItem refuses to answer until that fallback exists, so load must run before any lookup.
 */
#include "game/rules/ItemDatabase.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "engine/world/core/Core.h"

namespace tolvek
{

namespace
{

// One row per item: id, name ("_" for a blank), icon, pick-up sound.
const char* const TABLE =
    " 1 Rusty_Key icon_key.png key_picking.ogg"
    " 2 Rusty_Key icon_key.png key_picking.ogg"
    " 3 Bar_Key icon_keybar.png key_picking.ogg"
    " 4 Rusty_Key icon_key.png key_picking.ogg"
    " 5 Rusty_Key icon_key.png key_picking.ogg"
    " 6 Rusty_Key icon_key.png key_picking.ogg"
    " 7 Metal_Key icon_key2.png key_picking.ogg"
    " 8 Depot_Key icon_keydepot.png key_picking.ogg"
    " 9 Metal_Key icon_key2.png key_picking.ogg"
    " 10 Kitchen_Key icon_keykitchen.png key_picking.ogg"
    " 11 Numeric_Code icon_paper.png paper.ogg"
    " 12 Silver_Key icon_key3.png key_picking.ogg"
    " 13 Crowbar icon_crowbar.png metal.ogg"
    " 14 Metal_Key icon_key2.png key_picking.ogg"
    " 15 Bar_key icon_keybar.png key_picking.ogg"
    " 16 Rusty_key icon_key.png key_picking.ogg"
    " 17 Metal_Key icon_key2.png key_picking.ogg"
    " 18 Rusty_key icon_key.png key_picking.ogg"
    " 19 Small_Metal_Key icon_small_key.png key_picking.ogg"
    " 21 Metal_Key icon_key2.png key_picking.ogg"
    " 22 Rusty_Key icon_key.png key_picking.ogg"
    " 23 Rusty_Key icon_key.png key_picking.ogg"
    " 24 Rusty_Key icon_key.png key_picking.ogg"
    " 25 Rusty_Key icon_key.png key_picking.ogg"
    " 26 Rusty_Key icon_key.png key_picking.ogg"
    " 27 Rusty_Key icon_key.png key_picking.ogg"
    " 28 Rusty_Key icon_key.png key_picking.ogg"
    " 29 Rusty_Key icon_key.png key_picking.ogg"
    " 30 Metal_Key icon_key2.png key_picking.ogg"
    " 31 Rusty_Key icon_key.png key_picking.ogg"
    " 32 Numeric_Code icon_paper.png paper.ogg"
    " 33 Numeric_Code icon_paper.png paper.ogg"
    " 34 Rusty_Key icon_key.png key_picking.ogg"
    " 35 Metal_Key icon_key2.png key_picking.ogg"
    " 36 Silver_Key icon_key3.png key_picking.ogg"
    " 37 Silver_Key icon_key3.png key_picking.ogg"
    " 38 Crowbar icon_crowbar.png metal.ogg"
    " 39 Rusty_Key icon_key.png key_picking.ogg"
    " 40 Rusty_Key icon_key.png key_picking.ogg"
    " 41 Metal_Key icon_key2.png key_picking.ogg"
    " 42 Kitchen_Key icon_keykitchen.png key_picking.ogg"
    " 43 Kitchen_Key icon_keykitchen.png key_picking.ogg"
    " 44 Numeric_Code icon_paper.png paper.ogg"
    " 45 Numeric_Code icon_paper.png paper.ogg"
    " 46 Numeric_Code icon_paper.png paper.ogg"
    " 47 Numeric_Code icon_paper.png paper.ogg"
    " 48 Numeric_Code icon_paper.png paper.ogg"
    " 49 Silver_Key icon_key3.png key_picking.ogg"
    " 50 Silver_Key icon_key3.png key_picking.ogg"
    " 51 Crowbar icon_crowbar.png metal.ogg"
    " 52 Numeric_Code icon_paper.png paper.ogg"
    " 53 Numeric_Code icon_paper.png paper.ogg"
    " 54 Numeric_Code icon_paper.png paper.ogg"
    " 55 Numeric_Code icon_paper.png paper.ogg"
    " 56 Numeric_Code icon_paper.png paper.ogg"
    " 57 Numeric_Code icon_paper.png paper.ogg"
    " 58 Numeric_Code icon_paper.png paper.ogg"
    " 59 Numeric_Code icon_paper.png paper.ogg"
    " 60 Numeric_Code icon_paper.png paper.ogg"
    " 61 Numeric_Code icon_paper.png paper.ogg"
    " 62 Numeric_Code icon_paper.png paper.ogg"
    " 63 Numeric_Code icon_paper.png paper.ogg"
    " 64 Metal_Key icon_key2.png key_picking.ogg"
    " 65 Silver_Key icon_key3.png key_picking.ogg"
    " 66 Silver_Key icon_key3.png key_picking.ogg"
    " 67 Crowbar icon_crowbar.png metal.ogg"
    " 68 Steel_Key cut_key.png key_picking.ogg"
    " 69 Steel_Key cut_key.png key_picking.ogg"
    " 70 Steel_Key cut_key.png key_picking.ogg"
    " 71 Steel_Key cut_key.png key_picking.ogg"
    " 72 Steel_Key cut_key.png key_picking.ogg"
    " 73 Steel_Key cut_key.png key_picking.ogg"
    " 74 Kitchen_Key icon_keykitchen.png key_picking.ogg"
    " 75 Steel_Key cut_key.png key_picking.ogg"
    " 76 Rusty_Key icon_key.png key_picking.ogg"
    " 77 Rusty_Key icon_key.png key_picking.ogg"
    " 78 Rusty_Key icon_key.png key_picking.ogg"
    " 79 Old_Key old_key.png key_picking.ogg"
    " 80 Rusty_Key icon_key.png key_picking.ogg"
    " 81 Rusty_Key icon_key.png key_picking.ogg"
    " 82 Rusty_Key icon_key.png key_picking.ogg"
    " 83 Steel_Key cut_key.png key_picking.ogg"
    " 84 Old_Key old_key.png key_picking.ogg"
    " 85 Rusty_Key icon_key.png key_picking.ogg"
    " 86 Rusty_Key icon_key.png key_picking.ogg"
    " 87 Silver_Key icon_key3.png key_picking.ogg"
    " 88 Hammer icon_hammer.png metal.ogg"
    " 89 Old_Key old_key.png key_picking.ogg"
    " 90 Metal_Key icon_key2.png key_picking.ogg"
    " 91 Rusty_Key icon_key.png key_picking.ogg"
    " 92 Rusty_Key icon_key.png key_picking.ogg"
    " 93 Steel_Key cut_key.png key_picking.ogg"
    " 94 Steel_Key cut_key.png key_picking.ogg"
    " 95 Steel_Key cut_key.png key_picking.ogg"
    " 96 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 97 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 98 Metal_Key icon_key2.png key_picking.ogg"
    " 99 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 100 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 101 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 102 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 103 Rusty_Key icon_key.png key_picking.ogg"
    " 104 Metal_Key icon_key2.png key_picking.ogg"
    " 105 Rusty_Key icon_key.png key_picking.ogg"
    " 106 Steel_Key cut_key.png key_picking.ogg"
    " 107 Steel_Key cut_key.png key_picking.ogg"
    " 108 Steel_Key cut_key.png key_picking.ogg"
    " 109 Kitchen_Key icon_keykitchen.png key_picking.ogg"
    " 110 Old_Key old_key.png key_picking.ogg"
    " 111 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 112 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 113 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 114 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 115 Silver_Key icon_key3.png key_picking.ogg"
    " 116 Silver_Key icon_key3.png key_picking.ogg"
    " 117 Hammer icon_hammer.png metal.ogg"
    " 118 Metal_Key icon_key2.png key_picking.ogg"
    " 119 Metal_Key icon_key2.png key_picking.ogg"
    " 120 Old_Key old_key.png key_picking.ogg"
    " 121 Steel_Key cut_key.png key_picking.ogg"
    " 122 Steel_Key cut_key.png key_picking.ogg"
    " 123 Steel_Key cut_key.png key_picking.ogg"
    " 124 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 125 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 126 Steel_Key cut_key.png key_picking.ogg"
    " 127 Rusty_Key icon_key.png key_picking.ogg"
    " 128 Silver_Key icon_key3.png key_picking.ogg"
    " 129 Crowbar icon_crowbar.png metal.ogg"
    " 130 Metal_Key icon_key2.png key_picking.ogg"
    " 131 Steel_Key cut_key.png key_picking.ogg"
    " 132 Metal_Key icon_key2.png key_picking.ogg"
    " 133 Steel_Key cut_key.png key_picking.ogg"
    " 134 Steel_Key cut_key.png key_picking.ogg"
    " 135 Silver_Key icon_key3.png key_picking.ogg"
    " 136 Crowbar icon_crowbar.png metal.ogg"
    " 137 Rusty_Key icon_key.png key_picking.ogg"
    " 138 Rusty_Key icon_key.png key_picking.ogg"
    " 139 Rusty_Key icon_key.png key_picking.ogg"
    " 140 Rusty_Key icon_key.png key_picking.ogg"
    " 141 Bar_key icon_keybar.png key_picking.ogg"
    " 142 Metal_Key icon_key2.png key_picking.ogg"
    " 143 Rusty_Key icon_key.png key_picking.ogg"
    " 144 Silver_Key icon_key3.png key_picking.ogg"
    " 145 Crowbar icon_crowbar.png metal.ogg"
    " 146 Rusty_Key icon_key.png key_picking.ogg"
    " 147 Iron_Key Iron_key.png key_picking.ogg"
    " 148 Steel_Key cut_key.png key_picking.ogg"
    " 149 Old_Key old_key.png key_picking.ogg"
    " 150 Silver_Key icon_key3.png key_picking.ogg"
    " 151 Hammer icon_hammer.png metal.ogg"
    " 152 Rusty_Key icon_key.png key_picking.ogg"
    " 153 Steel_Key cut_key.png key_picking.ogg"
    " 154 Steel_Key cut_key.png key_picking.ogg"
    " 155 Bolt_Cutter bolt_cutter.png metal.ogg"
    " 156 Iron_Key Iron_key.png key_picking.ogg"
    " 157 Room_Key icon_rooms_a1.png key_picking.ogg"
    " 158 Silver_Key icon_key3.png key_picking.ogg"
    " 159 Numeric_Code icon_paper.png paper.ogg"
    " 160 Numeric_Code icon_paper.png paper.ogg"
    " 161 Numeric_Code icon_paper.png paper.ogg"
    " 162 Numeric_Code icon_paper.png paper.ogg"
    " 163 Numeric_Code icon_paper.png paper.ogg"
    " 164 Numeric_Code icon_paper.png paper.ogg"
    " 165 Numeric_Code icon_paper.png paper.ogg"
    " 166 Numeric_Code icon_paper.png paper.ogg"
    " 167 Numeric_Code icon_paper.png paper.ogg"
    " 168 Numeric_Code icon_paper.png paper.ogg"
    " 169 Numeric_Code icon_paper.png paper.ogg"
    " 170 Numeric_Code icon_paper.png paper.ogg"
    " 171 Numeric_Code icon_paper.png paper.ogg"
    " 172 Numeric_Code icon_paper.png paper.ogg"
    " 173 Numeric_Code icon_paper.png paper.ogg"
    " 174 Numeric_Code icon_paper.png paper.ogg"
    " 175 Numeric_Code icon_paper.png paper.ogg"
    " 176 Numeric_Code icon_paper.png paper.ogg"
    " 177 Numeric_Code icon_paper.png paper.ogg"
    " 178 Numeric_Code icon_paper.png paper.ogg"
    " 179 Numeric_Code icon_paper.png paper.ogg"
    " 180 Numeric_Code icon_paper.png paper.ogg"
    " 181 Iron_Key Iron_key.png key_picking.ogg"
    " 182 Iron_Key Iron_key.png key_picking.ogg"
    " 183 Iron_Key Iron_key.png key_picking.ogg";

// A missing sound stops the load with its file name in the message instead of leaving an item
// without a sound. Every sound that passes is set not to loop, so a pick-up plays once.
boost::shared_ptr<audio::Sound> soundOf(const ItemDatabase::SoundLookup& findSound, const std::string& name)
{
    boost::shared_ptr<audio::Sound> sound = findSound(name);
    if (!sound)
        throw std::runtime_error("Couldn't load the item sound \"" + name + "\"");
    sound->setLoop(false);
    // This is the very pointer the lookup returned, so items naming the same file hold whatever
    // object the lookup gave for that name.
    return sound;
}

} // namespace

void ItemDatabase::load()
{
    // The core is fetched once and captured, so every row's sound is asked from the same core with
    // the DEFAULT argument.
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    load([core](const std::string& name) { return core->getSound(name, core::Core::DEFAULT); });
}

// The lookup is called once per row and once more for the fallback: 183 times for the current
// table.
void ItemDatabase::load(const SoundLookup& findSound)
{
    // Clearing first makes a second load replace the table rather than merge into it.
    items.clear();
    // The stream starts at the constant's leading space; >> skips whitespace, so the space before
    // each id only separates rows.
    std::istringstream rows(TABLE);
    // These four are reused across rows: a successful read overwrites all of them, and a failed
    // one ends the loop before they are used.
    int id = 0;
    std::string name;
    std::string icon;
    std::string sound;
    // Only complete rows count: reading stops at the first one that fails.
    while (rows >> id >> name >> icon >> sound)
    {
        // Fields are split at whitespace, so names are written with underscores and turned back
        // into spaces here, e.g. Rusty_Key becomes Rusty Key. The name checks in ItemRules compare
        // against these spaced names.
        std::replace(name.begin(), name.end(), '_', ' ');
        // A repeated id overwrites its earlier row and leaves the map one entry short. soundOf may
        // throw here, which ends the load with the table partly filled.
        items[id] = boost::make_shared<ItemData>(name, icon, soundOf(findSound, sound));
    }
    // Worked check: the table has 182 rows with distinct ids, so the map holds 182 and matches
    // ROWS. A malformed row stops the reader early, and a duplicate id collapses two rows into
    // one. Either case lands here as a logic_error that names both counts.
    if (static_cast<int>(items.size()) != ROWS)
        throw std::logic_error("The item table holds " + std::to_string(items.size()) + " items instead of " +
                               std::to_string(ROWS));
    // The fallback is built last, after the count check has passed, so getItem sees it only once
    // the table is complete. Its sound goes through soundOf like any row's.
    invalidItem = boost::make_shared<ItemData>(INVALID_ITEM, INVALID_ICON, soundOf(findSound, INVALID_SOUND));
}

// Read-only lookup: it never adds entries, so asking for unknown ids leaves getItemCount
// unchanged.
boost::shared_ptr<ItemData> ItemDatabase::getItem(int id) const
{
    // The fallback doubles as the loaded flag, since load sets it only after the table is
    // complete.
    if (!invalidItem)
        throw std::logic_error("The item table is used before it is loaded");
    auto found = items.find(id);
    // An id absent from the table, such as 20 or 0, gets the one shared invalid item named Invalid
    // Item and never null, so callers may call getName or getSound on the result directly.
    return found == items.end() ? invalidItem : found->second;
}

} // namespace tolvek
