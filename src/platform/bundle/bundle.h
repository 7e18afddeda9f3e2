#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The app bundle: Info keys and resources, both in Qt's resource system under ":/bundle/".
namespace hb::bundle {

// An Info key's text, or no value for a key the bundle does not have. Keys:
//   "CFBundleShortVersionString"  the project's version, e.g. "1.0.0"
//   "CFBundleVersion"             the build number (commit count at configure time, or a UTC
//                                 date stamp YYYYMMDDHHMM when built outside git)
//   "HBReviewURL"                 the app's page in the desktop's software centre, where reviews
//                                 are written: "appstream:" followed by the app's id. The id
//                                 is the path, not the host: a host loses its case in a QUrl
std::optional<QString> infoValue(const QString &key);

// The bytes of resource ":/bundle/<name>.<type>" (e.g. "licenses", "json"), or no value when it is
// missing or unreadable.
std::optional<QByteArray> resource(const QString &name, const QString &type);

}  // namespace hb::bundle
