#include "platform/bundle/bundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <mutex>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it must run from the
// global one. Registering on first use keeps the resources linked in from a static library.
static void registerBundleResources() { Q_INIT_RESOURCE(huebloom_bundle); }

namespace hb::bundle {

std::optional<QString> infoValue(const QString &key)
{
    const std::optional<QByteArray> bytes = resource(QStringLiteral("Info"), QStringLiteral("json"));
    if (!bytes) {
        return std::nullopt;
    }
    const QJsonValue value = QJsonDocument::fromJson(*bytes).object().value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QByteArray> resource(const QString &name, const QString &type)
{
    static std::once_flag registered;
    std::call_once(registered, registerBundleResources);
    QFile file(QStringLiteral(":/bundle/%1.%2").arg(name, type));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace hb::bundle
