/*
 * Reads version keys through an InfoLookup, which defaults to a JSON Info resource from the main
 * bundle, and joins them into the settings page's version line. Tests can pass their own lookup.
 */
#include "settings/bundle_version.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/bundle/bundle.h"

namespace hb::settings {

namespace {

std::optional<QString> textValue(const InfoLookup &info, const QString &key)
{
    const QJsonValue value = info(key);
    // A numeric value such as 37 gives no value rather than "37".
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

}  // namespace

QJsonValue mainBundleInfoValue(const QString &key)
{
    const std::optional<QByteArray> bytes = bundle::resource(QStringLiteral("Info"), QStringLiteral("json"));
    if (!bytes) {
        return QJsonValue(QJsonValue::Undefined);
    }
    // Unparsable JSON gives an empty object, so every key then reads as undefined, the same as
    // when the resource is absent.
    return QJsonDocument::fromJson(*bytes).object().value(key);
}

std::optional<QString> shortVersionString(const InfoLookup &info)
{
    return textValue(info, QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> bundleVersion(const InfoLookup &info)
{
    return textValue(info, QStringLiteral("CFBundleVersion"));
}

QString versionText(const InfoLookup &info)
{
    const QString missing = QStringLiteral("--");
    // One key with two arguments, so a translation may reorder or decorate them.
    return QCoreApplication::translate("hb::settings::SettingsScene", "%1(%2)")
        .arg(shortVersionString(info).value_or(missing), bundleVersion(info).value_or(missing));
}

}  // namespace hb::settings
