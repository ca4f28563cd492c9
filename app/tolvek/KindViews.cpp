/*
 * Answers the match's questions about monster kinds by downcasting. Only a Spectrum can be a ghost
 * or report form changes, and only a Statue is told of humans. Any other monster gets false, empty
 * connections or nothing.
 */
#include "app/tolvek/KindViews.h"

#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/statue/Statue.h"

namespace tolvek
{

bool KindViews::isGhost(const Monster& monster) const
{
    const auto* spectrum = dynamic_cast<const Spectrum*>(&monster);
    return spectrum && !spectrum->getGhost().isPhysical();
}

MonsterKindViews::FormConnections KindViews::connectForms(Monster& monster, const FormSlot& slot)
{
    FormConnections connections;
    auto* spectrum = dynamic_cast<Spectrum*>(&monster);
    if (!spectrum)
        return connections;
    Ghost& ghost = spectrum->getGhost();
    // The slot receives true on entering ghost form and false on returning to physical form.
    connections.ghost = ghost.connectGhostForm([slot] { slot(true); });
    connections.physical = ghost.connectPhysicalForm([slot] { slot(false); });
    return connections;
}

void KindViews::tellStatue(Monster& monster, boost::shared_ptr<Human> human)
{
    if (auto* statue = dynamic_cast<Statue*>(&monster))
        statue->addHuman(human);
}

} // namespace tolvek
