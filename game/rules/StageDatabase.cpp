/*
 * Builds the id table of stages from the files in a folder that carry the stage extension. The
 * file names are sorted, the menu background is skipped, and each remaining name receives the next
 * id with its underscores turned into spaces. Lookups go both ways over the table: an id gives a
 * display name, and a name gives an id through a linear scan.
 */
#include "game/rules/StageDatabase.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/core/utils/ExtensionPeeker.h"

namespace tolvek
{

StageDatabase::StageDatabase() : StageDatabase(STAGES_FOLDER) {}

StageDatabase::StageDatabase(const std::string& folder)
{
    boost::shared_ptr<std::list<std::string>> listed = utils::ExtensionPeeker(folder, EXTENSION).getFileNames();
    std::vector<std::string> names(listed->begin(), listed->end());
    // Sorting makes the ids independent of the order the folder listing returns.
    std::sort(names.begin(), names.end());
    int id = 0;
    for (const std::string& name : names)
    {
        // Skipped before the counter moves, so the ids stay contiguous from 0.
        if (name == MENU_BACKGROUND)
            continue;
        // "Black_Lake_Woods.stage" loses its six-character extension and becomes "Black Lake
        // Woods".
        stages[id] = displayForm(name.substr(0, name.size() - std::string(EXTENSION).size()));
        std::cout << "\nID: " << id << " - Stage: " << stages[id];
        ++id;
    }
    std::cout.flush();
}

int StageDatabase::getStageId(const std::string& name) const
{
    // The map is walked in id order, so the lowest id with that name wins.
    for (const auto& stage : stages)
        if (stage.second == name)
            return stage.first;
    return -1;
}

std::string StageDatabase::getStageName(int id) const
{
    auto found = stages.find(id);
    return found == stages.end() ? INVALID_STAGE : found->second;
}

boost::shared_ptr<std::list<std::string>> StageDatabase::getStageNames() const
{
    boost::shared_ptr<std::list<std::string>> names = boost::make_shared<std::list<std::string>>();
    for (const auto& stage : stages)
        names->push_back(stage.second);
    return names;
}

std::string StageDatabase::fileNameForm(const std::string& displayName)
{
    std::string name = displayName;
    // Inverse of displayForm only for names that had no underscores of their own.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string StageDatabase::displayForm(const std::string& fileName)
{
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

} // namespace tolvek
