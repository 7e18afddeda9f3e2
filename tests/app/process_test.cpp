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
        for (const char *folder : {"config", "data", "runtime", "home"}) {
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        }
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile suppressions(home.filePath(QStringLiteral("lsan.supp")));
        ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
        suppressions.write("leak:libfontconfig.so\n");
    }

    QString preferencesPath() const { return home.filePath(QStringLiteral("config/Huebloom/preferences.json")); }
    QString analyticsPath() const { return home.filePath(QStringLiteral("data/Huebloom/analytics.jsonl")); }

    void writePreferences(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/Huebloom"))));
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts the app, waits until it printed `lines` lines, sends `signalNumber`, and collects the
    // output. Fails the test if the app does not end within the time.
    QStringList run(int lines, int signalNumber)
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=%1:print_suppressions=0").arg(home.filePath(QStringLiteral("lsan.supp"))));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(HUEBLOOM_APP_EXECUTABLE), {});
        EXPECT_TRUE(app.waitForStarted(10000));

        QByteArray output;
        while (output.count('\n') < lines && app.state() == QProcess::Running) {
            app.waitForReadyRead(10000);
            output += app.readAllStandardOutput();
        }
        ::kill(static_cast<pid_t>(app.processId()), signalNumber);
        EXPECT_TRUE(app.waitForFinished(20000)) << "the app did not end after the signal";
        output += app.readAllStandardOutput();
        standardError = QString::fromUtf8(app.readAllStandardError());
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << standardError.toStdString();
        EXPECT_EQ(app.exitCode(), 0) << standardError.toStdString();
        return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QJsonObject preferences() const
    {
        QFile file(preferencesPath());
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

const QString trackingLine = QStringLiteral("ATTrackingManager.AuthorizationStatus:  2 00000000-0000-0000-0000-000000000000");

TEST_F(AppProcessTest, FirstStartOnAnEmptyStoreThenSigterm)
{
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
    const QStringList lines = run(1, SIGINT);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Current path: /uigradients"));
    EXPECT_EQ(preferences(), QJsonObject({{QStringLiteral("selectGradientType"), QStringLiteral("uigradients")},
                                          {QStringLiteral("hasHapticFeedback"), false}}));
    EXPECT_EQ(events().size(), 1U);
}

TEST_F(AppProcessTest, CorruptPreferencesAreSetAsideAndTheAppStarts)
{
    writePreferences("{\"selectGradientType\": \"uigradients\",");
    const QStringList lines = run(1, SIGTERM);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Current path: /webgradients"));
    EXPECT_EQ(preferences(), QJsonObject({{QStringLiteral("hasHapticFeedback"), true}}));
    const QStringList setAside = QDir(home.filePath(QStringLiteral("config/Huebloom")))
                                     .entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1) << standardError.toStdString();
    QFile old(home.filePath(QStringLiteral("config/Huebloom/")) + setAside.first());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("{\"selectGradientType\": \"uigradients\",")) << "the old bytes are kept";
}

}  // namespace
