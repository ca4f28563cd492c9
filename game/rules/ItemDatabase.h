#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/Singleton.h"
#include "game/rules/ItemData.h"

namespace tolvek
{

// The table of every item id (1 to 183, without 20) with its name, icon and
// pick-up sound. The table is part of the program; only the icons and the
// sounds are game data.
class ItemDatabase : public utils::Singleton<ItemDatabase>
{
public:
    typedef std::function<boost::shared_ptr<audio::Sound>(const std::string&)> SoundLookup;

    static constexpr int ROWS = 182;
    static constexpr const char INVALID_ITEM[] = "Invalid Item";
    static constexpr const char INVALID_ICON[] = "icon_key.png";
    static constexpr const char INVALID_SOUND[] = "key_picking.ogg";

    ItemDatabase() = default;
    virtual ~ItemDatabase() = default;

    // Fills the table with the sounds of the sound system "Default"; a sound
    // that is missing fails with its name.
    void load();
    void load(const SoundLookup& findSound);

    // The invalid item for an id the table lacks. Before load it fails.
    boost::shared_ptr<ItemData> getItem(int id) const;
    bool isItem(int id) const { return items.count(id) != 0; }
    int getItemCount() const { return static_cast<int>(items.size()); }

private:
    std::unordered_map<int, boost::shared_ptr<ItemData>> items;
    boost::shared_ptr<ItemData> invalidItem;
};

// The name an item shows, by its id.
inline std::string itemName(int id)
{
    return ItemDatabase::getInstance()->getItem(id)->getName();
}

} // namespace tolvek
