/*
 * Keeps one message log, made lazily over the GUI's layout and dropped by releaseInstance, plus a
 * sink that can divert showMessage away from it. Each tick, handle first ages the texts and drops
 * expired ones, then rewrites the text box, so a text added between ticks appears on the next
 * tick.
 */
#include "game/session/MessageSystem.h"

#include <stdexcept>

#include <boost/make_shared.hpp>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiSystem.h"
#include "engine/world/core/Core.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<MessageSystem> instance;
MessageSink sink;

} // namespace

boost::shared_ptr<MessageSystem> MessageSystem::getInstance()
{
    if (!instance)
    {
        boost::shared_ptr<gui::GuiSystem> gui = core::Core::getInstance()->getGuiSystem();
        // The throw leaves instance empty, so the next call tries again.
        if (!gui)
            throw std::runtime_error("The message log needs the GUI, which has not started");
        instance = boost::make_shared<MessageSystem>(gui->loadLayout(LAYOUT));
    }
    return instance;
}

void MessageSystem::releaseInstance()
{
    instance.reset();
}

MessageSystem::MessageSystem(boost::shared_ptr<gui::GuiLayout> layout)
    : events::EventHandler(FREQUENCY), layout(layout),
      textBox(layout->findWidget(TEXT_BOX)->castType<MyGUI::TextBox>())
{
    layout->show();
}

void MessageSystem::addMessage(const std::string& text)
{
    messages.add(boost::make_shared<Message>(text));
}

bool MessageSystem::handle(float elapsed)
{
    age(elapsed);
    textBox->setCaption(newestLines());
    return true;
}

void MessageSystem::age(float elapsed)
{
    // Iterates a copy, so removing from messages inside the loop does not disturb the walk.
    const utils::PointerList<Message> current = messages;
    for (const boost::shared_ptr<Message>& message : current)
    {
        message->remainingLifetime -= elapsed;
        if (message->remainingLifetime <= 0)
            messages.remove(message);
    }
}

std::string MessageSystem::newestLines() const
{
    std::string text;
    int shown = 0;
    // Walks texts newest first and their lines last first, putting each line in front. With a
    // newest text of lines A, B and an older one of C, D, E, the text box shows D, E, A, B.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
    {
        const std::list<std::string>& lines = (*message)->lines;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        {
            text = *line + "\n" + text;
            if (++shown == SHOWN_LINES)
                return text;
        }
    }
    return text;
}

void showMessage(const std::string& text)
{
    if (sink)
        sink(text);
    else
        MessageSystem::getInstance()->addMessage(text);
}

void setMessageSink(const MessageSink& newSink)
{
    sink = newSink;
}

} // namespace tolvek
