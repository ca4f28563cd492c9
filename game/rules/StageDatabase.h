#pragma once

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/Singleton.h"

namespace tolvek
{

// Every playable stage of the game data with the small id the lobby and the
// windows use. Ids are given once, at creation, in byte order of file names.
class StageDatabase : public utils::Singleton<StageDatabase>
{
public:
    static constexpr const char STAGES_FOLDER[] = "./OmbrixData/Resources/Stages";
    static constexpr const char EXTENSION[] = ".stage";
    // The menu's background lives beside the stages but is none.
    static constexpr const char MENU_BACKGROUND[] = "menu_background.stage";
    static constexpr const char INVALID_STAGE[] = "Invalid Stage";

    // The process-wide database lists the game data's stages folder.
    StageDatabase();
    explicit StageDatabase(const std::string& folder);
    virtual ~StageDatabase() = default;

    // The id of a display name ("Black Lake Woods"), or -1.
    int getStageId(const std::string& name) const;
    std::string getStageName(int id) const;
    // In id order.
    boost::shared_ptr<std::list<std::string>> getStageNames() const;
    int getStageCount() const { return static_cast<int>(stages.size()); }

    // "Black Lake Woods" to the file-name form "Black_Lake_Woods", and back.
    static std::string fileNameForm(const std::string& displayName);
    static std::string displayForm(const std::string& fileName);

private:
    std::map<int, std::string> stages;
};

} // namespace tolvek
