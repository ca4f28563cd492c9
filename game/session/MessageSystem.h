#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/session/Message.h"

namespace MyGUI
{
class TextBox;
}

namespace tolvek
{

// The on-screen message log: short texts for the player in a corner of the
// screen, the newest four lines, each text for 20 seconds. It runs in the
// event system every state runs, so texts age in the menus too. Main thread only.
class MessageSystem : public events::EventHandler
{
public:
    static constexpr const char LAYOUT[] = "LogMessage.layout";
    static constexpr const char TEXT_BOX[] = "MessageTextbox";
    static constexpr float FREQUENCY = 20;
    static constexpr int SHOWN_LINES = 4;

    // Made on first use over the started GUI, its layout shown at once.
    static boost::shared_ptr<MessageSystem> getInstance();
    // Lets the log go with its layout, before the GUI that owns the widgets
    // shuts down; a later use makes a new one.
    static void releaseInstance();

    // Shows the layout; throws when it has no "MessageTextbox".
    explicit MessageSystem(boost::shared_ptr<gui::GuiLayout> layout);
    MessageSystem(const MessageSystem&) = delete;
    MessageSystem& operator=(const MessageSystem&) = delete;

    // Shown from the next tick on.
    void addMessage(const std::string& text);
    // Ages the texts, drops those whose time is up and shows the newest lines.
    bool handle(float elapsed) override;

private:
    void age(float elapsed);
    // Each line ends with "\n"; the newest is last.
    std::string newestLines() const;

    boost::shared_ptr<gui::GuiLayout> layout;
    MyGUI::TextBox* textBox;
    // Oldest first.
    utils::PointerList<Message> messages;
};

// Where showMessage sends its texts instead of the log, so that a system can
// be tried without a screen.
typedef boost::function<void(const std::string&)> MessageSink;

// How every system tells the player something: the text goes to the message log.
void showMessage(const std::string& text);
// From now on showMessage hands its texts to the sink; an empty one sends them
// to the log again.
void setMessageSink(const MessageSink& sink);

} // namespace tolvek
