#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace hb::settings {

// One entry of the open-source page: a named piece of software with its version, licence type and
// full licence text, as the "licenses" resource lists it.
struct OpenSourceModel {
    QString name;  // the section header, and the entry's identity in the list
    QString text;  // the licence text, verbatim
    QString type;  // the licence type, e.g. "MIT"
    QString version;  // looked up in the string table when shown

    friend bool operator==(const OpenSourceModel &, const OpenSourceModel &) = default;
};

// The record as a JSON object with exactly the keys "name", "text", "type" and "version".
[[nodiscard]] QJsonObject encode(const OpenSourceModel &model);

// A JSON array of records, all or nothing: no value when the bytes are not JSON, the top level is
// not an array, or any element is not an object holding the four keys as JSON strings. Members
// beyond the four are ignored.
[[nodiscard]] std::optional<std::vector<OpenSourceModel>> decodeOpenSourceLicenses(const QByteArray &json);

// Gives the bytes of the licence resource, or no value when there is none or it cannot be read.
using LicenseResourceReader = std::function<std::optional<QByteArray>()>;

// The bundle's "licenses.json".
[[nodiscard]] std::optional<QByteArray> readBundleLicenses();

// A licence list read at most once: the first call of list() reads and decodes the resource, and
// every later call returns the same list without reading again. A missing, unreadable or faulty
// resource gives the empty list, silently; it is not retried. Safe to call from several threads.
class LicenseList {
public:
    explicit LicenseList(LicenseResourceReader reader);

    [[nodiscard]] const std::vector<OpenSourceModel> &list() const;

private:
    LicenseResourceReader m_reader;
    mutable std::once_flag m_loaded;
    mutable std::vector<OpenSourceModel> m_list;
};

// The process-wide list from the bundle, loaded on first access and kept until the process ends.
[[nodiscard]] const std::vector<OpenSourceModel> &openSourceLicenses();

}  // namespace hb::settings
