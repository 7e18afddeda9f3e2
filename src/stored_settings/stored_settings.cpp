#include "stored_settings/stored_settings.h"

namespace hb::app {

bool storeHapticDefaultIfAbsent(defaults::UserDefaults &store)
{
    // Any value already there, of any form, is the user's (or an older launch's) and stays.
    if (store.contains(settings::hasHapticFeedback.key)) {
        return false;
    }
    store.setBool(settings::hasHapticFeedback.key, true);
    return true;
}

}  // namespace hb::app
