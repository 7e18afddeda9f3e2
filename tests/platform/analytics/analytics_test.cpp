#include "platform/analytics/analytics.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace hb::analytics {
namespace {

QList<QJsonObject> readLog(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(line);
        EXPECT_TRUE(document.isObject()) << line.toStdString();
        lines.append(document.object());
    }
    return lines;
}

using test::loggedLinesOf;

TEST(Analytics, TheBundledConfigurationNamesTheLog)
{
    const std::optional<Configuration> configuration = Analytics::bundledConfiguration();
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->logFileName, QStringLiteral("analytics.jsonl"));
}

TEST(Analytics, EachEventIsOneJsonLineWithNameParametersAndTime)
{
    QTemporaryDir folder;
    Analytics analytics(folder.path());
    analytics.configure();
    ASSERT_EQ(analytics.logFilePath(), folder.filePath(QStringLiteral("analytics.jsonl")));

    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    analytics.logEvent(QStringLiteral("screen_view"),
                       {{QStringLiteral("screen_name"), QStringLiteral("/webgradients")},
                        {QStringLiteral("screen_class"), QStringLiteral("Path")}});
    analytics.logEvent(QStringLiteral("select_item"),
                       {{QStringLiteral("item_name"), QStringLiteral("Like")}, {QStringLiteral("value"), true}});
    analytics.logEvent(QStringLiteral("select_item"),
                       {{QStringLiteral("item_name"), QStringLiteral("Copy")}, {QStringLiteral("value"), std::int64_t{381}}});
    analytics.logEvent(QStringLiteral("no_parameters"), {});
    analytics.flush();
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    const QList<QJsonObject> lines = readLog(*analytics.logFilePath());
    ASSERT_EQ(lines.size(), 4);
    for (const QJsonObject& line : lines) {
        EXPECT_EQ(line.keys(), (QStringList{QStringLiteral("name"), QStringLiteral("parameters"), QStringLiteral("time")}));
        const QString time = line.value(QStringLiteral("time")).toString();
        EXPECT_TRUE(time.endsWith(QLatin1Char('Z'))) << time.toStdString();
        const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
        EXPECT_TRUE(parsed.isValid());
        EXPECT_GE(parsed, before);
        EXPECT_LE(parsed, after);
    }
    EXPECT_EQ(lines[0].value(QStringLiteral("name")).toString(), QStringLiteral("screen_view"));
    EXPECT_EQ(lines[0].value(QStringLiteral("parameters")).toObject(),
              (QJsonObject{{QStringLiteral("screen_name"), QStringLiteral("/webgradients")},
                           {QStringLiteral("screen_class"), QStringLiteral("Path")}}));
    EXPECT_EQ(lines[1].value(QStringLiteral("parameters")).toObject().value(QStringLiteral("value")), QJsonValue(true));
    EXPECT_EQ(lines[2].value(QStringLiteral("parameters")).toObject().value(QStringLiteral("value")), QJsonValue(381));
    EXPECT_TRUE(lines[3].value(QStringLiteral("parameters")).toObject().isEmpty());
}

TEST(Analytics, EventsFromManyThreadsAreAllWrittenByTheEndInCallOrder)
{
    QTemporaryDir folder;
    constexpr int threadCount = 8;
    constexpr int eventsPerThread = 200;
    QString logPath;
    {
        Analytics analytics(folder.path());
        analytics.configure();
        logPath = *analytics.logFilePath();
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&analytics, t] {
                for (int i = 0; i < eventsPerThread; ++i) {
                    analytics.logEvent(QStringLiteral("tick"),
                                       {{QStringLiteral("thread"), std::int64_t{t}}, {QStringLiteral("index"), std::int64_t{i}}});
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // No flush(): ending the service must write out what is still queued.
    }
    const QList<QJsonObject> lines = readLog(logPath);
    ASSERT_EQ(lines.size(), threadCount * eventsPerThread);
    std::map<int, int> nextIndex;
    for (const QJsonObject& line : lines) {
        const QJsonObject parameters = line.value(QStringLiteral("parameters")).toObject();
        const int thread = parameters.value(QStringLiteral("thread")).toInt();
        const int index = parameters.value(QStringLiteral("index")).toInt();
        EXPECT_EQ(index, nextIndex[thread]) << "thread " << thread;
        nextIndex[thread] = index + 1;
    }
}

TEST(Analytics, ALaterRunAppendsToTheLog)
{
    QTemporaryDir folder;
    for (int run = 0; run < 2; ++run) {
        Analytics analytics(folder.path());
        analytics.configure();
        analytics.logEvent(QStringLiteral("run"), {{QStringLiteral("number"), std::int64_t{run}}});
    }
    EXPECT_EQ(readLog(folder.filePath(QStringLiteral("analytics.jsonl"))).size(), 2);
}

TEST(Analytics, EventsBeforeConfigureAreDroppedWithOneWarning)
{
    QTemporaryDir folder;
    Analytics analytics(folder.path());
    const QStringList warnings = loggedLinesOf([&] {
        analytics.logEvent(QStringLiteral("early"), {});
        analytics.logEvent(QStringLiteral("early"), {});
        analytics.flush();
    });
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "huebloom.analytics: analytics event \"early\" logged before the service was "
                            "configured; dropped")});
    EXPECT_FALSE(analytics.isConfigured());

    analytics.configure();
    analytics.configure(Configuration{QStringLiteral("other.jsonl")});  // once only
    analytics.logEvent(QStringLiteral("late"), {});
    analytics.flush();
    const QList<QJsonObject> lines = readLog(folder.filePath(QStringLiteral("analytics.jsonl")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(QStringLiteral("name")).toString(), QStringLiteral("late"));
}

TEST(Analytics, AnUnwritableLogWarnsOnceAndCarriesOn)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the data folder should be
    blocker.close();

    Analytics analytics(folder.filePath(QStringLiteral("data")));
    analytics.configure();
    const QStringList warnings = loggedLinesOf([&] {
        for (int i = 0; i < 5; ++i) {
            analytics.logEvent(QStringLiteral("lost"), {});
            analytics.flush();
        }
    });
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("huebloom.analytics: cannot ")))
        << warnings.front().toStdString();
}

TEST(Analytics, ALogNameThatIsAPathIsNotFollowed)
{
    QTemporaryDir folder;
    Analytics analytics(folder.filePath(QStringLiteral("data")));
    analytics.configure(Configuration{QStringLiteral("../escaped.jsonl")});
    EXPECT_EQ(analytics.logFilePath(), folder.filePath(QStringLiteral("data/analytics.jsonl")));
}

}  // namespace
}  // namespace hb::analytics
