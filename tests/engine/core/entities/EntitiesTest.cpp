/*
 * Checks how an Entity drives its components. A component is initialised only when every type in
 * its required list is present by exact type, and components update in the order they were added.
 * Messages posted to the entity reach every component after all updates, including messages posted
 * while messages are being handled. Logged components write each call into a shared Log, so each
 * test compares the order of calls as a list of strings. Uninitialising keeps components but stops
 * them, components hold their entity only weakly, and MessageHandler calls handleMessages only for
 * a non-empty queue.
 */
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/entities/Entity.h"

using entities::Entity;
using Log = std::vector<std::string>;

namespace entity_test
{

// Message carrying text, which Logged records and can answer with a reply.
struct Said : entities::Message
{
    explicit Said(std::string text) : text(text) {}
    std::string text;
};

// Message of a type Logged does not recognise, recorded as "got other".
struct Other : entities::Message
{
};

// Logs what happens to it as "<name> <what>".
class Logged : public entities::Component
{
public:
    Logged(Log& log, std::string name) : log(log), name(name) {}

    void initialise() override { log.push_back(name + " init"); }
    void uninitialise() override { log.push_back(name + " uninit"); }
    // Posts each entry of toSay once per update, so a talker repeats them on every update until
    // toSay is cleared.
    void update(float) override
    {
        log.push_back(name + " update");
        for (const std::string& text : toSay)
            getEntity()->addMessage(boost::make_shared<Said>(text));
    }
    void handleMessage(boost::shared_ptr<entities::Message> message) override
    {
        // An empty pointer still gives its static type, as FindsComponentsByTheirExactType checks
        // for Component, so this compares against Said without needing an instance.
        if (entities::typeOf(message) != entities::typeOf(boost::shared_ptr<Said>()))
        {
            log.push_back(name + " got other");
            return;
        }
        // The exact-type check above is what makes this downcast valid.
        const std::string& text = boost::static_pointer_cast<Said>(message)->text;
        log.push_back(name + " got " + text);
        // The reply is posted while messages are being handled, and it is delivered in the same
        // update after the messages already queued.
        if (text == replyTo)
            getEntity()->addMessage(boost::make_shared<Said>("reply"));
    }

    Log& log;
    std::string name;
    std::vector<std::string> toSay;
    std::string replyTo;
};

class View : public Logged
{
public:
    explicit View(Log& log, std::string name = "view") : Logged(log, name) {}
};

class SpecialView : public View
{
public:
    explicit SpecialView(Log& log) : View(log, "special") {}
};

class NeedsView : public Logged
{
public:
    // Requires View by exact type, so a SpecialView on the entity does not satisfy it.
    explicit NeedsView(Log& log) : Logged(log, "needs") { required.push_back(typeid(View)); }
};

class Counter : public entities::MessageHandler
{
public:
    // Counts calls only; the queue passed in is not looked at.
    void handleMessages(utils::PointerList<entities::Message>&) override { ++calls; }
    int calls = 0;
};

} // namespace entity_test

using namespace entity_test;

TEST(Entity, InitialisesOnlyComponentsWhoseTypesArePresent)
{
    Log log;
    auto entity = boost::make_shared<Entity>();
    auto needs = boost::make_shared<NeedsView>(log);
    entity->addComponent(needs);
    entity->addComponent(boost::make_shared<SpecialView>(log)); // not a View

    // initialise reports missing dependencies on stdout rather than through a return value, so the
    // test captures the output.
    testing::internal::CaptureStdout();
    entity->initialise();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nComponent entity_test::NeedsView couldn't be initialize, missing dependencies!");
    // The component whose requirement failed is uninitialised rather than left half set up, and
    // the other components still initialise.
    EXPECT_EQ(log, Log({"needs uninit", "special init"}));

    log.clear();
    entity->update(0.1f);
    EXPECT_EQ(log, Log({"special update"}));

    // The missing type arrives: everything initialises again.
    log.clear();
    // Adding a component to an initialised entity reinitialises every component in the order they
    // were added, so needs now finds its View.
    entity->addComponent(boost::make_shared<View>(log));
    EXPECT_EQ(log, Log({"needs init", "special init", "view init"}));
    EXPECT_EQ(needs->getEntity(), entity);
}

TEST(Entity, FindsComponentsByTheirExactType)
{
    Log log;
    auto entity = boost::make_shared<Entity>();
    entity->addComponent(boost::make_shared<SpecialView>(log));
    // Lookup is by exact type: SpecialView derives from View yet is not found as one.
    EXPECT_FALSE(entity->getComponent<View>());
    EXPECT_TRUE(entity->getComponent<SpecialView>());

    auto first = boost::make_shared<View>(log, "first");
    entity->addComponent(first);
    entity->addComponent(boost::make_shared<View>(log, "second"));
    // With two Views present, the first one added is returned.
    EXPECT_EQ(entity->getComponent<View>(), first);
    EXPECT_FALSE(entity->getComponent<NeedsView>());

    boost::shared_ptr<entities::Component> asBase = first;
    // Through a base pointer, typeOf gives the dynamic type.
    EXPECT_EQ(entities::typeOf(asBase), std::type_index(typeid(View)));
    EXPECT_EQ(entities::typeOf(boost::shared_ptr<entities::Component>()),
              std::type_index(typeid(entities::Component)));
}

TEST(Entity, MessagesArriveAfterEveryUpdateInPostingOrder)
{
    Log log;
    auto entity = boost::make_shared<Entity>();
    auto talker = boost::make_shared<View>(log, "a");
    auto listener = boost::make_shared<NeedsView>(log);
    talker->toSay = {"one", "two"};
    listener->replyTo = "one";
    entity->addComponent(talker);
    entity->addComponent(listener);
    entity->initialise();
    entity->addMessage(boost::make_shared<Other>());

    log.clear();
    entity->update(0.1f);
    // All components update before any message is handled, and then the queue is handled oldest
    // first. Other was posted before the update, "one" and "two" during a's update, and "reply" by
    // needs while it handled "one", so "reply" comes after "two".
    EXPECT_EQ(log, Log({"a update", "needs update", "a got other", "needs got other", "a got one",
                        "needs got one", "a got two", "needs got two", "a got reply",
                        "needs got reply"}));

    // The queue was emptied; nothing is said again.
    talker->toSay.clear();
    log.clear();
    entity->update(0.1f);
    EXPECT_EQ(log, Log({"a update", "needs update"}));
}

TEST(Entity, UninitialisedEntityKeepsItsComponentsButRunsNone)
{
    Log log;
    auto entity = boost::make_shared<Entity>();
    entity->addComponent(boost::make_shared<View>(log, "a"));
    entity->addComponent(boost::make_shared<SpecialView>(log));
    entity->initialise();
    log.clear();

    entity->uninitialise();
    EXPECT_EQ(log, Log({"a uninit", "special uninit"}));
    log.clear();
    entity->addMessage(boost::make_shared<Said>("lost"));
    entity->update(0.1f);
    // An uninitialised entity neither updates its components nor delivers queued messages. The log
    // after initialising again has no "got lost", so the message is not kept for later.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(entity->getComponent<View>());

    entity->initialise();
    entity->update(0.1f);
    EXPECT_EQ(log, Log({"a init", "special init", "a update", "special update"}));
}

TEST(Entity, ComponentsDoNotKeepTheirEntityAlive)
{
    Log log;
    auto component = boost::make_shared<View>(log);
    EXPECT_FALSE(component->getEntity());
    auto entity = boost::make_shared<Entity>();
    entity->addComponent(component);
    entity->initialise();
    boost::weak_ptr<Entity> watched = entity;
    entity.reset();
    // Only the test's pointer kept the entity alive, so the component's link to it expires along
    // with it.
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(component->getEntity());
}

TEST(MessageHandler, EmptyQueueIsNotHandled)
{
    Counter counter;
    // Nothing is queued, so handleMessages is not called.
    counter.processMessages();
    EXPECT_EQ(counter.calls, 0);
    counter.addMessage(boost::make_shared<Other>());
    counter.processMessages();
    // The first call empties the queue, so the second call has nothing to pass on.
    counter.processMessages();
    EXPECT_EQ(counter.calls, 1);
}
