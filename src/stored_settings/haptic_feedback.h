#pragma once

#include "platform/defaults/user_defaults.h"
#include "platform/haptics/haptics.h"

// The app's haptic helper: every haptic first asks the store for `hasHapticFeedback` at that moment
// (boolForKey: an absent key reads false) and plays nothing when it is false.
namespace hb::app {

// Plays `feedback` when the store says haptics are on. Returns whether it played.
bool playHapticIfEnabled(const defaults::UserDefaults &store, haptics::Feedback feedback);

// What the haptic switch shows: while the store holds anything under `hasHapticFeedback`, what the
// haptic reader makes of it (a value that is not a Boolean, such as null or a text, reads as off
// for both), so the switch never shows on while no haptic plays; while it holds nothing, the
// switch's default, on.
bool hapticSwitchIsOn(const defaults::UserDefaults &store);

// The tap haptic of buttons, toggles and rows: one light impact when haptics are on.
inline bool playTapHaptic(const defaults::UserDefaults &store)
{
    return playHapticIfEnabled(store, haptics::Feedback::lightImpact);
}

}  // namespace hb::app
