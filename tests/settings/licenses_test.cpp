// The "licenses" resource the app ships, against the shared libraries the app binary links: every
// DT_NEEDED entry must fall under an entry's "libraries", so a new dependency without a licence entry
// fails here. Set HUEBLOOM_LICENSE_CHECK_BINARY to check another binary (a release build).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <zlib.h>

#include <optional>

#include "settings/open_source_model.h"

namespace {

// Parses the bundled licence resource as a JSON array. A missing resource gives an empty array, so
// no library is covered and the linked-library check fails for each one.
QJsonArray bundledLicenses()
{
    const std::optional<QByteArray> bytes = hb::settings::readBundleLicenses();
    return bytes ? QJsonDocument::fromJson(*bytes).array() : QJsonArray();
}

TEST(Licenses, BundledListDecodesWithVersionsTheBuildFound)
{
    // Each entry must have a unique name, a type, a version the build found, and a full licence
    // text over 400 characters.
    const std::vector<hb::settings::OpenSourceModel> &list = hb::settings::openSourceLicenses();
    ASSERT_FALSE(list.empty()) << "the resource is missing or does not decode";
    QSet<QString> names;
    for (const auto &entry : list) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_FALSE(names.contains(entry.name)) << "names identify the sections";
        names.insert(entry.name);
        EXPECT_FALSE(entry.type.isEmpty());
        EXPECT_NE(entry.version, QStringLiteral("unknown")) << "the build could not find this version";
        EXPECT_GT(entry.text.size(), 400) << "the full licence text, not a name";
    }
    // Linear search that returns a pointer into list, or nullptr when no entry has that name.
    auto find = [&list](const QString &name) -> const hb::settings::OpenSourceModel * {
        for (const auto &entry : list) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    };
    for (const char *name : {"Qt", "Lucide icons", "webgradients", "uiGradients", "zlib"}) {
        EXPECT_NE(find(QString::fromLatin1(name)), nullptr) << name;
    }
    // The loop above only records failures, so the entries are asserted again before being
    // dereferenced.
    ASSERT_NE(find("Qt"), nullptr);
    // Versions are compared with the Qt and zlib headers this test was compiled against.
    EXPECT_EQ(find("Qt")->version, QStringLiteral(QT_VERSION_STR));
    EXPECT_EQ(find("Qt")->type, QStringLiteral("LGPL-3.0"));
    EXPECT_TRUE(find("Qt")->text.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    ASSERT_NE(find("zlib"), nullptr);
    EXPECT_EQ(find("zlib")->version, QStringLiteral(ZLIB_VERSION));
}

TEST(Licenses, EveryLinkedLibraryHasAnEntry)
{
    const QByteArray override = qgetenv("HUEBLOOM_LICENSE_CHECK_BINARY");
    // The build-defined executable path is used unless the environment variable is set and
    // non-empty.
    const QString binary =
        override.isEmpty() ? QStringLiteral(HUEBLOOM_APP_EXECUTABLE) : QString::fromLocal8Bit(override);
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral("--wide"), binary});
    ASSERT_TRUE(readelf.waitForFinished(60000))
        << "readelf (binutils) is needed: " << readelf.errorString().toStdString();
    ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
    // Captures the name inside the brackets: a line ending in (NEEDED) Shared library: [libz.so.1]
    // yields libz.so.1.
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    QStringList libraries;
    for (const QRegularExpressionMatch &match :
         needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput()))) {
        libraries.append(match.captured(1));
    }
    // An empty list means readelf's output was not recognised; without this check the loop below
    // would pass with nothing to check.
    ASSERT_FALSE(libraries.isEmpty()) << "no NEEDED entries read from " << binary.toStdString();

    QStringList prefixes;
    for (const QJsonValue &entry : bundledLicenses()) {
        for (const QJsonValue &prefix : entry.toObject().value(QStringLiteral("libraries")).toArray()) {
            prefixes.append(prefix.toString());
        }
    }
    // The sanitizer runtimes instrument the test build only; a release binary does not link them.
    const QStringList testBuildOnly = {QStringLiteral("libasan.so"), QStringLiteral("libubsan.so"),
                                       QStringLiteral("libtsan.so"), QStringLiteral("liblsan.so")};
    // A library passes when it starts with some entry's prefix, so libz.so.1 is covered by a
    // prefix libz.so. Sanitizer runtimes are skipped by the same prefix test.
    for (const QString &library : libraries) {
        auto covers = [&library](const QString &prefix) { return library.startsWith(prefix); };
        if (std::any_of(testBuildOnly.begin(), testBuildOnly.end(), covers)) {
            continue;
        }
        EXPECT_TRUE(std::any_of(prefixes.begin(), prefixes.end(), covers))
            << library.toStdString()
            << " has no entry in the licence list: add its licence (cmake/HuebloomLicenses.cmake)";
    }
}

}  // namespace
