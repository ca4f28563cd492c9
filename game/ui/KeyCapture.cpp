/*
 * Hands out one shared capture flag, created on the first call and kept from then on.
 */
#include "game/ui/KeyCapture.h"

namespace tolvek
{

boost::shared_ptr<KeyCapture> KeyCapture::getInstance()
{
    static boost::shared_ptr<KeyCapture> instance(new KeyCapture());
    return instance;
}

} // namespace tolvek
