#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace hb::settings {

// The value of a bundle Info key, as it is stored: a string, a number, anything JSON holds; an
// undefined value for a key the bundle does not have.
using InfoLookup = std::function<QJsonValue(const QString &key)>;

// The main bundle's Info dictionary.
[[nodiscard]] QJsonValue mainBundleInfoValue(const QString &key);

// "CFBundleShortVersionString" and "CFBundleVersion", kept only when they are text: a missing key
// or a value of another kind gives no value.
[[nodiscard]] std::optional<QString> shortVersionString(const InfoLookup &info = mainBundleInfoValue);
[[nodiscard]] std::optional<QString> bundleVersion(const InfoLookup &info = mainBundleInfoValue);

// The version line of the settings page in the interface language: short version "(" build ")",
// each "--" when missing, e.g. "2.1(37)" or "--(--)".
[[nodiscard]] QString versionText(const InfoLookup &info = mainBundleInfoValue);

}  // namespace hb::settings
