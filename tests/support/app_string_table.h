#pragma once

#include "platform/i18n/translations.h"

namespace hb::test {

// The app's tables where huebloom_add_app_string_table() puts them, which is also where the app
// itself keeps them.
inline i18n::TablePaths appStringTables()
{
    return {{QStringLiteral("zh_CN"), QStringLiteral(":/i18n/huebloom_zh_CN.qm")}};
}

}  // namespace hb::test
