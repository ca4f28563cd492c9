/*
 * Declares the handlers that tie each of the lobby host's setting widgets to one field of the
 * shared GameSettings. Each holds the same SettingsPublisher as the lobby, so a value a handler
 * writes is the one the lobby's text boxes later read. The combobox handlers derive from
 * gui::ComboboxHandler and get the chosen item's text; the checkbox handlers derive from
 * gui::CheckboxHandler and get the tick state. refresh is how the lobby puts the settings back
 * onto a control.
 */
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/ComboboxHandler.h"
#include "game/ui/SettingsPublisher.h"

namespace tolvek
{

class StageDatabase;
class StageSelectionWindowHandler;

// The host's seven setting controls of the lobby. Each choice writes one
// setting and publishes the settings; refresh shows the setting on the
// control without sending anything.

class VoiceChatComboboxHandler : public gui::ComboboxHandler
{
public:
    VoiceChatComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<SettingsPublisher> publisher);
    void onItemSelected(const std::string& text) override;
    // Called from the lobby's refreshControls when it enters host mode.
    void refresh();

private:
    // Shared with the lobby and the other handlers; the settings live in the publisher, not in the
    // handler.
    boost::shared_ptr<SettingsPublisher> publisher;
};

class AllowSpectatorCheckboxHandler : public gui::CheckboxHandler
{
public:
    AllowSpectatorCheckboxHandler(MyGUI::Button* checkbox, boost::shared_ptr<SettingsPublisher> publisher);
    void onCheckChanged(bool ticked) override;
    void refresh();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
};

class AllowInsanityCheckboxHandler : public gui::CheckboxHandler
{
public:
    AllowInsanityCheckboxHandler(MyGUI::Button* checkbox, boost::shared_ptr<SettingsPublisher> publisher);
    void onCheckChanged(bool ticked) override;
    void refresh();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
};

class RandomCharacterSelectionCheckboxHandler : public gui::CheckboxHandler
{
public:
    RandomCharacterSelectionCheckboxHandler(MyGUI::Button* checkbox, boost::shared_ptr<SettingsPublisher> publisher);
    void onCheckChanged(bool ticked) override;
    void refresh();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
};

// Changes the mode and the allowed stages here only and asks the stage
// window to open; that window publishes once the host has chosen.
class StageSelectionComboboxHandler : public gui::ComboboxHandler
{
public:
    StageSelectionComboboxHandler(MyGUI::ComboBox* combobox,
                                  boost::shared_ptr<StageSelectionWindowHandler> stageSelectionWindow,
                                  boost::shared_ptr<SettingsPublisher> publisher,
                                  boost::shared_ptr<const StageDatabase> stages);
    void onItemSelected(const std::string& text) override;
    void refresh();
    // Fills allowedStages with every stage id the database names; clearAllowedStages empties it.
    // Neither one publishes.
    void allowAllStages();
    void clearAllowedStages();

private:
    boost::shared_ptr<StageSelectionWindowHandler> stageSelectionWindow;
    boost::shared_ptr<SettingsPublisher> publisher;
    // Read-only source of the stage names and ids that allowAllStages uses.
    boost::shared_ptr<const StageDatabase> stages;
};

class GameModeComboboxHandler : public gui::ComboboxHandler
{
public:
    GameModeComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<SettingsPublisher> publisher);
    void onItemSelected(const std::string& text) override;
    void refresh();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
};

class NumberOfLivesComboboxHandler : public gui::ComboboxHandler
{
public:
    // The lives combobox offers 1 to MAX_LIVES, which makes six items.
    static constexpr int MAX_LIVES = 6;

    NumberOfLivesComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<SettingsPublisher> publisher);
    void onItemSelected(const std::string& text) override;
    void refresh();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
};

} // namespace tolvek
