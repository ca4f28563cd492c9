/*
 * Binds the lobby host's setting widgets to the GameSettings held by a shared SettingsPublisher.
 * Each constructor fills its combobox with the same name functions that refresh later uses to
 * select an item, so the text refresh looks for is one of the items added. A user choice arrives
 * as onItemSelected or onCheckChanged, is turned back from text or tick state into a value,
 * written into the settings and then published. refresh goes the other way and sends nothing. The
 * stage combobox is the one handler that edits without publishing and opens the stage window
 * instead.
 */
#include "game/ui/LobbySettingHandlers.h"

#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "game/protocol/GameSettings.h"
#include "game/rules/StageDatabase.h"
#include "game/ui/LobbyNames.h"
#include "game/ui/StageSelectionWindowHandler.h"

namespace tolvek
{

namespace
{

const char* const RANDOM = "Random";
const char* const CHOOSE_ONE = "Choose one";

} // namespace

VoiceChatComboboxHandler::VoiceChatComboboxHandler(MyGUI::ComboBox* combobox,
                                                   boost::shared_ptr<SettingsPublisher> publisher)
    : ComboboxHandler(combobox), publisher(publisher)
{
    // Adds one item for each mode value from ATTENUATED_VOICE_CHAT through VOICE_CHAT_DISABLED, in
    // that order, each under its voiceChatModeName.
    for (int mode = ATTENUATED_VOICE_CHAT; mode <= VOICE_CHAT_DISABLED; ++mode)
        addItem(voiceChatModeName(mode));
}

void VoiceChatComboboxHandler::onItemSelected(const std::string& text)
{
    // voiceChatModeFromName turns the item's text back into the mode, reversing the names added in
    // the constructor.
    publisher->getSettings().voiceChatMode = static_cast<VoiceChatMode>(voiceChatModeFromName(text));
    publisher->publish();
}

void VoiceChatComboboxHandler::refresh()
{
    selectItem(voiceChatModeName(publisher->getSettings().voiceChatMode));
}

AllowSpectatorCheckboxHandler::AllowSpectatorCheckboxHandler(MyGUI::Button* checkbox,
                                                             boost::shared_ptr<SettingsPublisher> publisher)
    : CheckboxHandler(checkbox), publisher(publisher)
{
}

void AllowSpectatorCheckboxHandler::onCheckChanged(bool ticked)
{
    publisher->getSettings().spectatorsAllowed = ticked;
    publisher->publish();
}

void AllowSpectatorCheckboxHandler::refresh()
{
    setChecked(publisher->getSettings().spectatorsAllowed);
}

AllowInsanityCheckboxHandler::AllowInsanityCheckboxHandler(MyGUI::Button* checkbox,
                                                           boost::shared_ptr<SettingsPublisher> publisher)
    : CheckboxHandler(checkbox), publisher(publisher)
{
}

void AllowInsanityCheckboxHandler::onCheckChanged(bool ticked)
{
    publisher->getSettings().insanityAllowed = ticked;
    publisher->publish();
}

void AllowInsanityCheckboxHandler::refresh()
{
    setChecked(publisher->getSettings().insanityAllowed);
}

RandomCharacterSelectionCheckboxHandler::RandomCharacterSelectionCheckboxHandler(
    MyGUI::Button* checkbox, boost::shared_ptr<SettingsPublisher> publisher)
    : CheckboxHandler(checkbox), publisher(publisher)
{
}

void RandomCharacterSelectionCheckboxHandler::onCheckChanged(bool ticked)
{
    publisher->getSettings().characterSelectionMode = ticked ? ALL_RANDOM : SELECTED_CHARACTERS;
    publisher->publish();
}

void RandomCharacterSelectionCheckboxHandler::refresh()
{
    // Any mode other than ALL_RANDOM shows the box unticked.
    setChecked(publisher->getSettings().characterSelectionMode == ALL_RANDOM);
}

StageSelectionComboboxHandler::StageSelectionComboboxHandler(
    MyGUI::ComboBox* combobox, boost::shared_ptr<StageSelectionWindowHandler> stageSelectionWindow,
    boost::shared_ptr<SettingsPublisher> publisher, boost::shared_ptr<const StageDatabase> stages)
    : ComboboxHandler(combobox), stageSelectionWindow(stageSelectionWindow), publisher(publisher), stages(stages)
{
    // These two items are the only texts onItemSelected accepts, and it compares against these
    // same constants.
    addItem(RANDOM);
    addItem(CHOOSE_ONE);
}

void StageSelectionComboboxHandler::onItemSelected(const std::string& text)
{
    // Any other text throws before anything in the settings changes.
    if (text != RANDOM && text != CHOOSE_ONE)
        throw std::runtime_error("Unknown stage selection mode");
    GameSettings& settings = publisher->getSettings();
    // Back to drawing from a list: every stage, since the one chosen says nothing.
    if (settings.stageSelectionMode == CHOSEN_STAGE && text == RANDOM)
        allowAllStages();
    // The host picks the one stage in the window.
    if (text == CHOOSE_ONE)
        clearAllowedStages();
    // Example: mode CHOSEN_STAGE with allowed stages {3}; picking Random refills the list with
    // every database id and sets RANDOM_STAGE, while picking Random again later keeps the list as
    // it is.
    settings.stageSelectionMode = text == RANDOM ? RANDOM_STAGE : CHOSEN_STAGE;
    // Both choices open the stage window, Random as well as Choose one.
    stageSelectionWindow->requestShow();
}

void StageSelectionComboboxHandler::refresh()
{
    // Selects the item whose text stageSelectionModeName gives for the current mode, which relies
    // on those names matching the two constants added in the constructor.
    selectItem(stageSelectionModeName(publisher->getSettings().stageSelectionMode));
}

void StageSelectionComboboxHandler::allowAllStages()
{
    // The list is cleared first, so afterwards it holds the ids of the database's names, in the
    // order getStageNames lists them.
    std::vector<std::int32_t>& allowed = publisher->getSettings().allowedStages;
    allowed.clear();
    const boost::shared_ptr<std::list<std::string>> names = stages->getStageNames();
    for (const std::string& name : *names)
        allowed.push_back(stages->getStageId(name));
}

void StageSelectionComboboxHandler::clearAllowedStages()
{
    publisher->getSettings().allowedStages.clear();
}

GameModeComboboxHandler::GameModeComboboxHandler(MyGUI::ComboBox* combobox,
                                                 boost::shared_ptr<SettingsPublisher> publisher)
    : ComboboxHandler(combobox), publisher(publisher)
{
    addItem(gameModeName(NORMAL_MODE));
    addItem(gameModeName(LIFE_MODE));
}

void GameModeComboboxHandler::onItemSelected(const std::string& text)
{
    GameSettings& settings = publisher->getSettings();
    // The text is matched against the two names the constructor added; unknown text throws before
    // any setting is written or published.
    if (text == gameModeName(NORMAL_MODE))
        settings.gameMode = NORMAL_MODE;
    else if (text == gameModeName(LIFE_MODE))
        settings.gameMode = LIFE_MODE;
    else
        throw std::runtime_error("Unknown game mode");
    publisher->publish();
}

void GameModeComboboxHandler::refresh()
{
    selectItem(gameModeName(publisher->getSettings().gameMode));
}

NumberOfLivesComboboxHandler::NumberOfLivesComboboxHandler(MyGUI::ComboBox* combobox,
                                                           boost::shared_ptr<SettingsPublisher> publisher)
    : ComboboxHandler(combobox), publisher(publisher)
{
    // With MAX_LIVES at 6 the items are "1" through "6".
    for (int lives = 1; lives <= MAX_LIVES; ++lives)
        addItem(std::to_string(lives));
}

void NumberOfLivesComboboxHandler::onItemSelected(const std::string& text)
{
    // Every item is a decimal number from 1 to MAX_LIVES; text that is not a number makes
    // boost::lexical_cast throw bad_lexical_cast before anything is published.
    publisher->getSettings().lives = boost::lexical_cast<std::int32_t>(text);
    publisher->publish();
}

void NumberOfLivesComboboxHandler::refresh()
{
    selectItem(std::to_string(publisher->getSettings().lives));
}

} // namespace tolvek
