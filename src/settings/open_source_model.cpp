/*
 * Turns the bundled licence JSON into OpenSourceModel records and keeps them for the process.
 * decodeOpenSourceLicenses parses the bytes and passes each element to decodeEntry, giving up on
 * the whole list at the first bad one; encode writes the same four keys back out. LicenseList runs
 * its reader and the decoder once, guarded by a std::once_flag, and openSourceLicenses keeps one
 * such list, fed by readBundleLicenses, in a function-local static.
 */
#include "settings/open_source_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>

#include "platform/bundle/bundle.h"

namespace hb::settings {

namespace {

// Every member is required and must be a string; a number, null or object is as bad as a gap.
std::optional<OpenSourceModel> decodeEntry(const QJsonValue &value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    // A missing key gives an undefined value, which fails the string test below; the return reads
    // indices 0 to 3 in this same order.
    const std::array<QJsonValue, 4> members = {object.value(QLatin1String("name")), object.value(QLatin1String("text")),
                                               object.value(QLatin1String("type")),
                                               object.value(QLatin1String("version"))};
    for (const QJsonValue &member : members) {
        if (!member.isString()) {
            return std::nullopt;
        }
    }
    return OpenSourceModel{members[0].toString(), members[1].toString(), members[2].toString(), members[3].toString()};
}

}  // namespace

QJsonObject encode(const OpenSourceModel &model)
{
    return QJsonObject{
        {QLatin1String("name"), model.name},
        {QLatin1String("text"), model.text},
        {QLatin1String("type"), model.type},
        {QLatin1String("version"), model.version},
    };
}

std::optional<std::vector<OpenSourceModel>> decodeOpenSourceLicenses(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    std::vector<OpenSourceModel> entries;
    // On success every element becomes exactly one entry, so the array size is the final size.
    entries.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue &value : array) {
        std::optional<OpenSourceModel> entry = decodeEntry(value);
        if (!entry) {
            // One faulty entry spoils the whole list: a half list would look complete.
            return std::nullopt;
        }
        entries.push_back(*std::move(entry));
    }
    return entries;
}

std::optional<QByteArray> readBundleLicenses()
{
    return bundle::resource(QStringLiteral("licenses"), QStringLiteral("json"));
}

LicenseList::LicenseList(LicenseResourceReader reader) : m_reader(std::move(reader)) {}

const std::vector<OpenSourceModel> &LicenseList::list() const
{
    std::call_once(m_loaded, [this] {
        if (const std::optional<QByteArray> bytes = m_reader()) {
            // A decode failure becomes the empty list, and a reader with no value leaves the list
            // empty; either way call_once counts as done, so nothing is read again.
            m_list = decodeOpenSourceLicenses(*bytes).value_or(std::vector<OpenSourceModel>{});
        }
    });
    return m_list;
}

const std::vector<OpenSourceModel> &openSourceLicenses()
{
    // The language initialises a function-local static only once, even when several threads arrive
    // together.
    static const LicenseList licenses(readBundleLicenses);
    return licenses.list();
}

}  // namespace hb::settings
