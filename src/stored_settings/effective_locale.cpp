#include "stored_settings/effective_locale.h"

#include <QLocale>

namespace hb::app {

QString systemLocaleIdentifier() { return QLocale::system().name(); }

QString effectiveLocaleIdentifier(LocaleConstants locale, const DeviceLocaleProvider &deviceLocale)
{
    switch (locale) {
    case LocaleConstants::en:
        return QStringLiteral("en");
    case LocaleConstants::zh_CN:
        return QStringLiteral("zh_CN");
    case LocaleConstants::system:
        break;
    }
    // Only the exact identifier counts: the Chinese strings are Simplified Chinese for mainland
    // China, and near misses (zh_TW, zh-Hans_CN, zh) fall back to English.
    return deviceLocale() == QStringLiteral("zh_CN") ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

}  // namespace hb::app
