#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/world/core/Core.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Registers the game's systems with the core's event and input systems, the
// game client and the stage handler's signals, and notes each registration as
// it is made, in order: "observer death", "event Ingame scareTraps", "loaded
// items", "unloaded items". Stage slots hold their systems weakly.
class Registrations
{
public:
    Registrations(boost::shared_ptr<core::Core> core, boost::shared_ptr<tolvek_network::TolvekClient> client,
                  boost::shared_ptr<StageHandler> stageHandler, std::vector<std::string>& made)
        : core(core), client(client), stageHandler(stageHandler), made(made)
    {
    }

    template <class T> void observe(const char* name, boost::shared_ptr<T> observer, int place)
    {
        client->addObserver(observer, place);
        note("observer", name);
    }
    template <class T> void event(const char* name, boost::shared_ptr<T> handler, const std::string& system)
    {
        core->addEventHandler(handler, system);
        note("event " + system, name);
    }
    template <class T> void input(const char* name, boost::shared_ptr<T> handler, const std::string& system)
    {
        core->addInputHandler(handler, system);
        note("input " + system, name);
    }
    // The slot runs while its system is alive.
    template <class T, class F> void loaded(const char* name, boost::shared_ptr<T> system, F slot)
    {
        const boost::weak_ptr<T> weak = system;
        stageHandler->connectStageLoaded([weak, slot](boost::shared_ptr<Stage> stage) {
            if (const auto held = weak.lock())
                slot(*held, stage);
        });
        note("loaded", name);
    }
    template <class T, class F> void unloaded(const char* name, boost::shared_ptr<T> system, F slot)
    {
        const boost::weak_ptr<T> weak = system;
        stageHandler->connectStageUnloaded([weak, slot] {
            if (const auto held = weak.lock())
                slot(*held);
        });
        note("unloaded", name);
    }
    // Most systems take the stage and let go of it alike.
    template <class T> void stage(const char* name, boost::shared_ptr<T> system)
    {
        loaded(name, system, [](T& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
        unloaded(name, system, [](T& held) { held.onStageUnloaded(); });
    }
    // A slot connected to another signal: "died manipulation".
    void note(const std::string& what, const std::string& name) { made.push_back(what + " " + name); }

private:
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    std::vector<std::string>& made;
};

} // namespace tolvek
