#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class Stage;

// Every object of the world in id order, one line each: id, the scene's
// instance name or the stage entry it was placed from, mask, position and
// orientation. Copies that laid out a stage alike write the same text.
std::string describeStageObjects(const Stage& stage);

} // namespace tolvek
