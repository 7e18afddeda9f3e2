// The Simplified Chinese string table against the texts the sources hold today. lupdate collects
// every marked text into a copy of the committed table, so a text added to the code without a
// translation shows up here as unfinished, the same as an entry someone left unfinished.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <set>
#include <string>
#include <vector>

namespace {

struct Entry {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty for a finished one
};

std::vector<Entry> readTable(const QString &path, QString *error)
{
    std::vector<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                entries.push_back(entry);
            }
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entry = Entry{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
    }
    return entries;
}

std::string describe(const Entry &entry)
{
    return (entry.context + QStringLiteral(" / \"") + entry.source + QLatin1Char('"')).toStdString();
}

// "%1", "%2", "%n" as a sorted list; a translation must keep every one of them.
std::multiset<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|n)"));
    std::multiset<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

TEST(StringTable, EveryTextTheAppShowsHasAFinishedTranslation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("huebloom_zh_CN.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HUEBLOOM_STRING_TABLE), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(HUEBLOOM_LUPDATE),
                  // The include root lets lupdate find the class behind each tr(), for its context.
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-I"), QStringLiteral(HUEBLOOM_SOURCE_ROOT),
                   QStringLiteral("@") + QStringLiteral(HUEBLOOM_TRANSLATED_SOURCES), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    QString error;
    const std::vector<Entry> entries = readTable(copy, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(entries.empty()) << "lupdate found no texts: the source list is wrong";

    std::vector<std::string> unfinished;
    for (const Entry &entry : entries) {
        if (!entry.type.isEmpty() || entry.translation.isEmpty()) {
            unfinished.push_back(describe(entry));
            continue;
        }
        EXPECT_EQ(placeholders(entry.source), placeholders(entry.translation))
            << describe(entry) << " translated as \"" << entry.translation.toStdString() << '"';
    }
    EXPECT_TRUE(unfinished.empty()) << [&unfinished] {
        std::string list = "texts without a finished translation (run the huebloom_app_lupdate target, then "
                           "translate them in resources/translations/huebloom_zh_CN.ts):";
        for (const std::string &text : unfinished) {
            list += "\n  " + text;
        }
        return list;
    }();
}

// The committed table is what the build compiles: it must already be up to date, not only
// complete after lupdate ran. A stale entry here means lupdate was not run after a change.
TEST(StringTable, CommittedTableHasNoUnfinishedOrStaleEntries)
{
    QString error;
    const std::vector<Entry> entries = readTable(QStringLiteral(HUEBLOOM_STRING_TABLE), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const Entry &entry : entries) {
        EXPECT_TRUE(entry.type.isEmpty() && !entry.translation.isEmpty())
            << describe(entry) << " is " << (entry.type.isEmpty() ? "empty" : entry.type.toStdString());
    }
}

}  // namespace
