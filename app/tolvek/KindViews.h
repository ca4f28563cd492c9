#pragma once

#include "game/match/MonsterKindViews.h"

namespace tolvek
{

// A Spectrum out of its physical form is a ghost and tells of its form
// changes; a Statue learns of every survivor.
class KindViews : public MonsterKindViews
{
public:
    bool isGhost(const Monster& monster) const override;
    FormConnections connectForms(Monster& monster, const FormSlot& slot) override;
    void tellStatue(Monster& monster, boost::shared_ptr<Human> human) override;
};

} // namespace tolvek
