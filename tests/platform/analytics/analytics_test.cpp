/*
 * Tests of the analytics service, which writes events as JSON Lines. Each test builds an Analytics
 * on a temporary folder and calls configure() before logEvent(). It then either calls flush() or
 * lets the object go out of scope, so its destructor has to write out what is queued, and finally
 * reads the file back. readLog parses each line into a JSON object, while rawLines keeps the raw
 * bytes, so that cut-off lines can be checked with isEvent. loggedLinesOf collects the warnings
 * printed during a call, so that tests can count them.
 */
#include "platform/analytics/analytics.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::analytics {
namespace {

// An unreadable or missing file gives an empty list, so the test fails on a count instead of
// crashing. Empty pieces, including the one after the final newline, are skipped; a line that is
// no object still fails the test.
QList<QJsonObject> readLog(const QString &path)
{
    QFile file(path);
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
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

// Later tests read "analytics.jsonl" directly from the folder, so they depend on this default
// name.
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
    // Once configured, the log lies directly in the folder given to the constructor.
    ASSERT_EQ(analytics.logFilePath(), folder.filePath(QStringLiteral("analytics.jsonl")));

    // The window is widened by 1 ms on each side, so that stamps cut to milliseconds still fall
    // inside it.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    analytics.logEvent(QStringLiteral("screen_view"), {{QStringLiteral("screen_name"), QStringLiteral("/webgradients")},
                                                       {QStringLiteral("screen_class"), QStringLiteral("Path")}});
    analytics.logEvent(QStringLiteral("select_item"),
                       {{QStringLiteral("item_name"), QStringLiteral("Like")}, {QStringLiteral("value"), true}});
    analytics.logEvent(QStringLiteral("select_item"), {{QStringLiteral("item_name"), QStringLiteral("Copy")},
                                                       {QStringLiteral("value"), std::int64_t{381}}});
    analytics.logEvent(QStringLiteral("no_parameters"), {});
    analytics.flush();
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    const QList<QJsonObject> lines = readLog(*analytics.logFilePath());
    ASSERT_EQ(lines.size(), 4);
    for (const QJsonObject &line : lines) {
        // keys() comes back sorted, so this alphabetical list also proves that a line has no
        // fourth key.
        EXPECT_EQ(line.keys(),
                  (QStringList{QStringLiteral("name"), QStringLiteral("parameters"), QStringLiteral("time")}));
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
    // JSON numbers are doubles, so the int64 381 compares equal to QJsonValue(381).
    EXPECT_EQ(lines[2].value(QStringLiteral("parameters")).toObject().value(QStringLiteral("value")), QJsonValue(381));
    EXPECT_TRUE(lines[3].value(QStringLiteral("parameters")).toObject().isEmpty());
}

// Threads may interleave freely; only each thread's own indices must appear as 0, 1, 2, … with
// none missing.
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
                    analytics.logEvent(QStringLiteral("tick"), {{QStringLiteral("thread"), std::int64_t{t}},
                                                                {QStringLiteral("index"), std::int64_t{i}}});
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
        // No flush(): ending the service must write out what is still queued.
    }
    // The file is read only after the scope has closed, so every line here was written by the
    // destructor or before it.
    const QList<QJsonObject> lines = readLog(logPath);
    ASSERT_EQ(lines.size(), threadCount * eventsPerThread);
    std::map<int, int> nextIndex;
    for (const QJsonObject &line : lines) {
        const QJsonObject parameters = line.value(QStringLiteral("parameters")).toObject();
        const int thread = parameters.value(QStringLiteral("thread")).toInt();
        const int index = parameters.value(QStringLiteral("index")).toInt();
        // operator[] starts each unseen thread at 0, so the first line a thread writes must carry
        // index 0.
        EXPECT_EQ(index, nextIndex[thread]) << "thread " << thread;
        nextIndex[thread] = index + 1;
    }
}

// Two service objects in turn, on the same folder and without flush(): the second must append
// rather than truncate, which leaves 2 lines.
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
    // Two dropped calls with the same name must give one warning line, not two.
    const QStringList warnings = loggedLinesOf([&] {
        analytics.logEvent(QStringLiteral("early"), {});
        analytics.logEvent(QStringLiteral("early"), {});
        analytics.flush();
    });
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("huebloom.analytics: analytics event \"early\" logged before the service was "
                                         "configured; dropped")});
    EXPECT_FALSE(analytics.isConfigured());

    analytics.configure();
    // The second configure() is ignored, so the event below still goes to analytics.jsonl and not
    // to other.jsonl.
    analytics.configure(Configuration{QStringLiteral("other.jsonl")});  // once only
    analytics.logEvent(QStringLiteral("late"), {});
    analytics.flush();
    const QList<QJsonObject> lines = readLog(folder.filePath(QStringLiteral("analytics.jsonl")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(QStringLiteral("name")).toString(), QStringLiteral("late"));
}

TEST(Analytics, AnUnwritableLogWarnsOnceAndCarriesOn)
{
    // A regular file named "data" stands where the data folder would be created, so every write
    // fails.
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
    // Five attempts to log and flush give exactly one warning, and logEvent keeps returning
    // instead of throwing or blocking.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("huebloom.analytics: cannot ")))
        << warnings.front().toStdString();
}

TEST(Analytics, ALogNameThatIsAPathIsNotFollowed)
{
    QTemporaryDir folder;
    Analytics analytics(folder.filePath(QStringLiteral("data")));
    // A name with "../" is not used as a path; the log falls back to analytics.jsonl inside the
    // data folder.
    analytics.configure(Configuration{QStringLiteral("../escaped.jsonl")});
    EXPECT_EQ(analytics.logFilePath(), folder.filePath(QStringLiteral("data/analytics.jsonl")));
}

}  // namespace
}  // namespace hb::analytics

namespace hb::analytics {
namespace {

// Every line of the log, as bytes.
QList<QByteArray> rawLines(const QString &path)
{
    // Only the empty piece after a trailing newline is dropped, so an empty line in the middle, or
    // a last line without a newline, still shows up.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

bool isEvent(const QByteArray &line)
{
    // A truncated line fails to parse, and so it does not count as an event.
    const QJsonDocument document = QJsonDocument::fromJson(line);
    return document.isObject() && document.object().value(QStringLiteral("name")).isString();
}

// A line cut off by a crash stays as it is, and the next event starts a line of its own instead of
// being glued onto it.
TEST(Analytics, ALogThatEndsInsideALineGetsALineFeedFirst)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("analytics.jsonl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A fragment with no newline at the end stands for a line cut off mid-write; QFile closes
        // when the block ends.
        file.write(R"({"name":"screen_view","parameters":{"scr)");
    }
    {
        Analytics analytics(folder.path());
        analytics.configure(Configuration{});
        analytics.logEvent(QStringLiteral("select_item"), {{QStringLiteral("item_name"), QStringLiteral("Copy")}});
    }
    const QList<QByteArray> lines = rawLines(path);
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QByteArray(R"({"name":"screen_view","parameters":{"scr)"));
    EXPECT_TRUE(isEvent(lines[1])) << lines[1].toStdString();
}

// A FIFO at the log's path would block the writer for ever, and with it the end of the app.
TEST(Analytics, ALogPathThatIsNoRegularFileCostsTheEventsWithoutBlocking)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("analytics.jsonl"));
    // Opening a FIFO for writing blocks until a reader opens it, so a writer that opened this path
    // blindly would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::promise<void> flushed;
    std::shared_future<void> done = flushed.get_future().share();
    std::atomic<bool> hung{false};
    // Should the writer block, a reader lets it go on after a while and the test fails.
    std::thread watchdog([&, done] {
        // After 20 s without a flush, a non-blocking reader is opened so that a stuck writer can
        // return; it is held for 1 s, then closed, and hung records the failure.
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            hung = true;
            const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (reader >= 0) {
                ::close(reader);
            }
        }
    });
    QStringList lines;
    {
        Analytics analytics(folder.path());
        analytics.configure(Configuration{});
        // Exactly one warning is expected: the event is lost, and the service says so once.
        lines = loggedLinesOf([&] {
            analytics.logEvent(QStringLiteral("screen_view"), {});
            analytics.flush();
        });
    }
    // The promise is fulfilled only after the Analytics is destroyed, so the watchdog also covers
    // the destructor's final write.
    flushed.set_value();
    watchdog.join();
    EXPECT_FALSE(hung) << "the writer blocked on the FIFO";
    EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
}

// A real full disk: CTest runs this in a private mount namespace with a small tmpfs whose path is
// in HB_SMALL_DISK (see CMakeLists.txt); elsewhere it is skipped. A batch that does not fit leaves
// nothing of itself (batches written before it stay), and the events after it, once there is room,
// are whole lines again.
TEST(Analytics, ABatchOnAFullDiskIsWrittenWholeOrNotAtAll)
{
    // Without a small mounted disk, filling the real disk would be harmful, so the test skips.
    const QByteArray smallDisk = qgetenv("HB_SMALL_DISK");
    if (smallDisk.isEmpty()) {
        GTEST_SKIP() << "HB_SMALL_DISK names no small disk";
    }
    const QString disk = QString::fromLocal8Bit(smallDisk);
    const QString path = disk + QStringLiteral("/analytics.jsonl");
    // Fill the disk, then free one page: a batch of many events then fits only in part.
    const QString filler = disk + QStringLiteral("/filler");
    {
        QFile file(filler);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // 4096-byte blocks are written until a write comes up short or a flush fails, so the disk
        // is full to within one block.
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    {
        QFile file(filler);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Freeing one block leaves about 4 KB, while 100 events with a 200-character parameter
        // need roughly 100 × 280 ≈ 28 KB, so the batch can fit only in part.
        ASSERT_TRUE(file.resize(file.size() - 4096));
    }
    Analytics analytics(disk);
    analytics.configure(Configuration{});
    const Parameters parameters{{QStringLiteral("screen_name"), QString(200, QLatin1Char('w'))}};
    const QStringList warnings = loggedLinesOf([&] {
        for (int i = 0; i < 100; ++i) {
            analytics.logEvent(QStringLiteral("screen_view"), parameters);
        }
        analytics.flush();
    });
    EXPECT_EQ(warnings.size(), 1);  // the disk did fill up

    // Removing the filler makes room again, so the next single event has to land as a whole line.
    ASSERT_TRUE(QFile::remove(filler));
    analytics.logEvent(QStringLiteral("select_item"), {{QStringLiteral("item_name"), QStringLiteral("Like")}});
    analytics.flush();
    const QList<QByteArray> lines = rawLines(path);
    ASSERT_FALSE(lines.isEmpty());
    // Every line must be a whole event; any remnant of the failed batch would fail to parse here.
    for (const QByteArray &line : lines) {
        EXPECT_TRUE(isEvent(line)) << line.left(80).toStdString();
    }
    // The event logged after the space was freed must be the last line written.
    EXPECT_TRUE(lines.back().contains("select_item"));
}

}  // namespace
}  // namespace hb::analytics
