#include "stored_settings/haptic_feedback.h"

#include "stored_settings/stored_settings.h"

namespace hb::app {

bool playHapticIfEnabled(const defaults::UserDefaults &store, haptics::Feedback feedback)
{
    // Read straight from the store at this moment, not through a binding with a default: an
    // absent key means off.
    if (!store.boolForKey(settings::hasHapticFeedback.key)) {
        return false;
    }
    haptics::play(feedback);
    return true;
}

bool hapticSwitchIsOn(const defaults::UserDefaults &store)
{
    const QString &key = settings::hasHapticFeedback.key;
    return store.contains(key) ? store.boolForKey(key) : settings::hasHapticFeedback.defaultValue;
}

}  // namespace hb::app
