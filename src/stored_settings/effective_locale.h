#pragma once

#include "stored_settings/setting_types.h"

#include <QString>

#include <functional>

namespace hb::app {

// Gives the device's current locale identifier; read anew at each use, never observed.
using DeviceLocaleProvider = std::function<QString()>;

// The device's locale identifier as the platform reports it: QLocale::system().name(), e.g.
// "en_US" or "zh_CN".
QString systemLocaleIdentifier();

// "en" or "zh_CN" for the language setting. `system` gives "zh_CN" only when the device's
// identifier is exactly "zh_CN"; anything else, however close (zh_TW, zh-Hans_CN, zh), gives "en".
QString effectiveLocaleIdentifier(LocaleConstants locale,
                                  const DeviceLocaleProvider &deviceLocale = systemLocaleIdentifier);

}  // namespace hb::app
