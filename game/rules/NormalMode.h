#pragma once

#include "game/rules/GameMode.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;

// The monster wins once no survivor is alive; the host decides.
class NormalMode : public GameMode
{
public:
    NormalMode(boost::shared_ptr<EndGameHandler> endGameHandler, boost::shared_ptr<CharacterHandler> characterHandler,
               boost::shared_ptr<tolvek_network::TolvekClient> client);

    void onHumanDeath(boost::shared_ptr<Human> human, bool silent) override;
    // A host that left took the decision with it: the new one makes it.
    void onHostTaken() override;

private:
    void endWithoutSurvivors();

    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

// True while the handler holds a survivor that is not dead.
bool anySurvivorAlive(const CharacterHandler& characterHandler);

} // namespace tolvek
