/*
 * Runs the built executable as a separate process in a throw-away home. HOME, the XDG folders and
 * the runtime folder all point inside that home, and the offscreen platform is used. The tests
 * then check what the app prints on standard output, the preferences and analytics files it
 * leaves, and how it ends after a signal. start() reads output until a given number of lines have
 * arrived or the process stops. run() then sends a signal, waits for the end and requires a normal
 * exit with code 0. One test starts a second instance against the same runtime folder, and another
 * starts the app after a SIGKILLed one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

#include "qt_test_support.h"

namespace {

// The built app, started as a user would, in a throw-away home: what it prints through a pipe,
// what it leaves on disk and how it ends.
class AppProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        ASSERT_TRUE(home.isValid());
        // These four folders become HOME and the XDG folders in environment(). The app is expected
        // to write under config/Huebloom and data/Huebloom.
        for (const char *folder : {"config", "data", "runtime", "home"}) {
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        }
        // Owner-only access, the mode the XDG base directory specification requires for
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Suppression file named in LSAN_OPTIONS below. Without it, leaks LeakSanitizer finds in
        // libfontconfig would make the child exit with a non-zero code.
        QFile suppressions(home.filePath(QStringLiteral("lsan.supp")));
        ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
        suppressions.write("leak:libfontconfig.so\n");
    }

    // Where the app keeps its preferences and its analytics log, under the XDG folders that
    // environment() sets.
    QString preferencesPath() const { return home.filePath(QStringLiteral("config/Huebloom/preferences.json")); }
    QString analyticsPath() const { return home.filePath(QStringLiteral("data/Huebloom/analytics.jsonl")); }

    void writePreferences(const QByteArray &bytes)
    {
        // The app's own folder is created first, because opening a file fails if its folder is
        // missing.
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/Huebloom"))));
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts the app, waits until it printed `lines` lines, sends `signalNumber`, and collects the
    // output. Fails the test if the app does not end within the time.
    QProcessEnvironment environment() const
    {
        // Starts from the test's environment and overrides every location the app could write to,
        // plus the display platform. That way a run never touches the real home and needs no
        // display. The bus address points at a socket that does not exist, so no desktop portal
        // answers.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        // print_suppressions=0 keeps LeakSanitizer's list of matched suppressions out of standard
        // error, which some tests print.
        environment.insert(
            QStringLiteral("LSAN_OPTIONS"),
            QStringLiteral("suppressions=%1:print_suppressions=0").arg(home.filePath(QStringLiteral("lsan.supp"))));
        return environment;
    }

    // Starts the app and waits until it printed `lines` lines, which it returns.
    QByteArray start(QProcess &app, int lines, const QProcessEnvironment &withEnvironment)
    {
        app.setProcessEnvironment(withEnvironment);
        // A macro that expands to a string literal, as QStringLiteral requires.
        app.start(QStringLiteral(HUEBLOOM_APP_EXECUTABLE), {});
        EXPECT_TRUE(app.waitForStarted(10000));
        QByteArray output;
        // A partial line does not count until its newline arrives. Each round waits up to ten
        // seconds for more output. Lines that arrive together can leave more than `lines` lines in
        // the result.
        while (output.count('\n') < lines && app.state() == QProcess::Running) {
            app.waitForReadyRead(10000);
            output += app.readAllStandardOutput();
        }
        return output;
    }

    QStringList run(int lines, int signalNumber)
    {
        QProcess app;
        QByteArray output = start(app, lines, environment());
        ::kill(static_cast<pid_t>(app.processId()), signalNumber);
        EXPECT_TRUE(app.waitForFinished(20000)) << "the app did not end after the signal";
        // Output printed between start() returning and the end is appended, so callers can get
        // more lines than they waited for.
        output += app.readAllStandardOutput();
        standardError = QString::fromUtf8(app.readAllStandardError());
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << standardError.toStdString();
        EXPECT_EQ(app.exitCode(), 0) << standardError.toStdString();
        // SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QJsonObject preferences() const
    {
        QFile file(preferencesPath());
        // A missing file gives an empty object. So does unparsable content, because a failed
        // fromJson gives a null document whose object() is empty.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    std::vector<QJsonObject> events() const
    {
        std::vector<QJsonObject> result;
        QFile file(analyticsPath());
        if (file.open(QIODevice::ReadOnly)) {
            // One JSON object per line; empty lines, including the one after the final newline,
            // are skipped.
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.isEmpty()) {
                    result.push_back(QJsonDocument::fromJson(line).object());
                }
            }
        }
        return result;
    }

    QTemporaryDir home;
    QString standardError;
};

const QString trackingLine =
    QStringLiteral("ATTrackingManager.AuthorizationStatus:  2 00000000-0000-0000-0000-000000000000");

TEST_F(AppProcessTest, FirstStartOnAnEmptyStoreThenSigterm)
{
    // Waits for two lines, the path and the tracking answer, so the signal arrives after both have
    // been printed.
    const QStringList lines = run(2, SIGTERM);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Current path: /webgradients"), trackingLine}));
    EXPECT_EQ(preferences(), QJsonObject({{QStringLiteral("hasHapticFeedback"), true}}));
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1U) << "the queued event is written before the app ends";
    EXPECT_EQ(logged[0]["name"].toString(), QStringLiteral("screen_view"));
    EXPECT_EQ(logged[0]["parameters"].toObject(),
              QJsonObject({{QStringLiteral("screen_name"), QStringLiteral("/webgradients")},
                           {QStringLiteral("screen_class"), QStringLiteral("RouterPath")}}));
}

TEST_F(AppProcessTest, StoredCatalogThenSigint)
{
    writePreferences(R"({"selectGradientType": "uigradients", "hasHapticFeedback": false})");
    // Waits for one line only. The tracking answer may or may not have been printed before SIGINT,
    // so only the first line is checked.
    const QStringList lines = run(1, SIGINT);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Current path: /uigradients"));
    EXPECT_EQ(preferences(), QJsonObject({{QStringLiteral("selectGradientType"), QStringLiteral("uigradients")},
                                          {QStringLiteral("hasHapticFeedback"), false}}));
    EXPECT_EQ(events().size(), 1U);
}

TEST_F(AppProcessTest, CorruptPreferencesAreSetAsideAndTheAppStarts)
{
    // Truncated JSON: the object is opened and has a trailing comma but no closing brace.
    writePreferences("{\"selectGradientType\": \"uigradients\",");
    const QStringList lines = run(1, SIGTERM);
    ASSERT_FALSE(lines.isEmpty());
    // The unreadable file gives no catalog, so the start falls back to "/webgradients" and writes
    // a fresh store holding only the haptic default.
    EXPECT_EQ(lines.first(), QStringLiteral("Current path: /webgradients"));
    EXPECT_EQ(preferences(), QJsonObject({{QStringLiteral("hasHapticFeedback"), true}}));
    // The set-aside name has a suffix this test does not fix, so a wildcard matches it, and
    // exactly one such file must exist.
    const QStringList setAside = QDir(home.filePath(QStringLiteral("config/Huebloom")))
                                     .entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1) << standardError.toStdString();
    QFile old(home.filePath(QStringLiteral("config/Huebloom/")) + setAside.first());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("{\"selectGradientType\": \"uigradients\",")) << "the old bytes are kept";
}

// Two processes on one store: the second must not open a window of its own (each would keep its
// own copy of the preferences, and the last to write would undo the other's changes).
TEST_F(AppProcessTest, ASecondStartBringsTheRunningWindowForwardAndEnds)
{
    QProcessEnvironment withLog = environment();
    // Info logging for the single-instance category makes the first process report the second
    // start on standard error, which the loop below waits for.
    withLog.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("huebloom.single_instance.info=true"));
    QProcess first;
    // Standard error stays apart from standard output, so start() counts only printed path lines
    // and the log is read separately.
    first.setProcessChannelMode(QProcess::SeparateChannels);
    // Waiting for the first line makes sure the first instance is up before the second one starts.
    ASSERT_TRUE(start(first, 1, withLog).startsWith("Current path: "));

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(HUEBLOOM_APP_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start ends by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // Empty standard output means the second start printed no path line, so it routed to no
    // screen.
    EXPECT_EQ(second.readAllStandardOutput(), QByteArray()) << "it showed no screen of its own";

    QByteArray firstErrors;
    // Up to 100 rounds of 100 ms, about ten seconds, because the first process may log the message
    // after the second has already ended.
    for (int round = 0; round < 100 && !firstErrors.contains("a second start asked for the window"); ++round) {
        first.waitForReadyRead(100);
        firstErrors += first.readAllStandardError();
    }
    EXPECT_TRUE(firstErrors.contains("a second start asked for the window")) << firstErrors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first keeps running";

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    // One launch's worth of events: the second wrote nothing.
    EXPECT_EQ(events().size(), 1U);
}

TEST_F(AppProcessTest, AnInstanceThatCrashedDoesNotBlockTheNextStart)
{
    QProcess crashed;
    ASSERT_TRUE(start(crashed, 1, environment()).startsWith("Current path: "));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(20000));
    ASSERT_FALSE(QDir(home.filePath(QStringLiteral("runtime"))).isEmpty()) << "the crash left its lock and socket";

    // The next start must treat the dead instance's files as stale: it shows its own path instead
    // of handing over to a process that is gone.
    const QStringList lines = run(1, SIGTERM);
    ASSERT_FALSE(lines.isEmpty()) << standardError.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("Current path: /webgradients"));
}

}  // namespace
