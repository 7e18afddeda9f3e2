#pragma once

#include "platform/defaults/app_storage.h"
#include "platform/defaults/user_defaults.h"
#include "stored_settings/likes_list.h"
#include "stored_settings/setting_types.h"

#include <QString>

#include <optional>
#include <utility>

// Every key the app keeps in the store, with its type and the default every binder declares.
// A view binds a key itself:  auto itemWidth = settings::itemWidth.bind(store);
// or, equivalently, AppStorage<double>(store, settings::itemWidth.key, 600.0).
namespace hb::app {

template <typename T>
struct Setting {
    QString key;
    T defaultValue;

    defaults::AppStorage<T> bind(defaults::UserDefaults &store) const { return {store, key, defaultValue}; }
};

namespace settings {

inline const Setting<GradientType> selectGradientType{QStringLiteral("selectGradientType"), GradientType::webgradients};
// Grid item width in points.
inline const Setting<double> itemWidth{QStringLiteral("itemWidth"), 600.0};
inline const Setting<bool> onlyShowLikes{QStringLiteral("onlyShowLikes"), false};
// Raw values of the webgradients catalog (1 to 180), newest first.
inline const Setting<LikesList> webgradientsLikes{QStringLiteral("webgradientsLikes"), {}};
// Raw values of the uiGradients catalog (0 to 381), newest first.
inline const Setting<LikesList> uigradientsLikes{QStringLiteral("uigradientsLikes"), {}};
// Also written as true by the app object at launch when absent: the only default ever stored.
inline const Setting<bool> hasHapticFeedback{QStringLiteral("hasHapticFeedback"), true};
inline const Setting<LocaleConstants> selectedLocale{QStringLiteral("selectedLocale"), LocaleConstants::system};
inline const Setting<Theme> selectedTheme{QStringLiteral("selectedTheme"), Theme::system};

}  // namespace settings

// The launch-time write: stores true under `hasHapticFeedback` when the key is absent, whatever
// the form of a present value. Returns whether it wrote.
bool storeHapticDefaultIfAbsent(defaults::UserDefaults &store);

}  // namespace hb::app

namespace hb::defaults {

// Raw-text types: stored as their raw text; an unknown text reads as the binder's default.
template <typename T>
struct RawTextStorageTraits {
    static std::optional<T> fromStored(const Value &stored)
    {
        if (const QString *text = std::get_if<QString>(&stored)) {
            return app::fromRawValue<T>(*text);
        }
        return std::nullopt;
    }
    static Value toStored(const T &value) { return app::rawValue(value); }
};

template <>
struct StorageTraits<app::GradientType> : RawTextStorageTraits<app::GradientType> {
};
template <>
struct StorageTraits<app::Theme> : RawTextStorageTraits<app::Theme> {
};
template <>
struct StorageTraits<app::LocaleConstants> : RawTextStorageTraits<app::LocaleConstants> {
};

// Likes lists: stored as their likes-list text; unreadable text reads as the binder's default.
template <>
struct StorageTraits<app::LikesList> {
    static std::optional<app::LikesList> fromStored(const Value &stored)
    {
        if (const QString *text = std::get_if<QString>(&stored)) {
            return app::likesListFromText(*text);
        }
        return std::nullopt;
    }
    static Value toStored(const app::LikesList &value) { return app::likesListText(value); }
};

}  // namespace hb::defaults
