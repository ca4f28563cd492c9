#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class Die;
class Manipulate;
class PickDead;
class PickItem;
class Sprint;

// A survivor's own actions beside the standard ones. None is ever empty.
struct HumanActions
{
    virtual ~HumanActions() = default;
    boost::shared_ptr<PickItem> pickItem;
    boost::shared_ptr<PickItem> pickBattery;
    boost::shared_ptr<PickDead> pickDead;
    boost::shared_ptr<Manipulate> manipulate;
    boost::shared_ptr<Sprint> sprint;
    boost::shared_ptr<Die> die;
};

} // namespace tolvek
