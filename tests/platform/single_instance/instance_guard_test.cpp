/*
 * Tests InstanceGuard, which decides per settings store whether this process is the primary
 * instance, a secondary one, or runs unguarded, using a lock and a local socket in a private
 * folder. Each test gets a fresh QTemporaryDir as that folder. A primary listens on socketPath(),
 * and a secondary calls activatePrimary() to make the primary emit activationRequested. Answers
 * need the primary's event loop to run, so the tests pump events on the thread that owns it. The
 * last test builds what a crash leaves behind by hand and expects a new start to take over.
 */
#include "platform/single_instance/instance_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hb::single_instance {
namespace {

using namespace std::chrono_literals;

// One QCoreApplication for the whole run. argc and argv are static because the application keeps
// referring to them, and the instance is never deleted.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "single_instance_tests";
    static char *argv[] = {name, nullptr};
    static auto *instance = new QCoreApplication(argc, argv);
    return *instance;
}

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // If the temporary folder could not be made, the test stops before any guard is built.
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(InstanceGuardTest, TheFirstForAStoreRunsTheNextFindItRunning)
{
    const QString store = QStringLiteral("/home/someone/.config/Huebloom/preferences.json");
    InstanceGuard first(folder.path(), store);
    EXPECT_EQ(first.role(), Role::primary);
    InstanceGuard second(folder.path(), store);
    EXPECT_EQ(second.role(), Role::secondary);
    // The secondary reaches the primary through the same socket path the primary listens on.
    EXPECT_EQ(second.socketPath(), first.socketPath());
    InstanceGuard otherStore(folder.path(), QStringLiteral("/tmp/elsewhere/preferences.json"));
    EXPECT_EQ(otherStore.role(), Role::primary) << "another store is another instance";
    EXPECT_NE(otherStore.socketPath(), first.socketPath());
}

TEST_F(InstanceGuardTest, WithoutAPrivateFolderTheAppRunsUnguarded)
{
    // An empty folder path and a folder that does not exist both leave the app without a guard.
    EXPECT_EQ(InstanceGuard(QString(), QStringLiteral("store")).role(), Role::unguarded);
    EXPECT_EQ(InstanceGuard(folder.filePath(QStringLiteral("missing")), QStringLiteral("store")).role(),
              Role::unguarded);
}

TEST_F(InstanceGuardTest, ASecondStartAsksTheFirstToComeForward)
{
    InstanceGuard first(folder.path(), QStringLiteral("store"));
    ASSERT_EQ(first.role(), Role::primary);
    int requests = 0;
    QObject::connect(&first, &InstanceGuard::activationRequested, [&] { ++requests; });
    // Two rounds show that the primary keeps accepting after answering once; requests must equal
    // the round number.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // The later start waits for its answer; the first answers from its event loop.
        auto answered = std::async(std::launch::async, [&] {
            InstanceGuard later(folder.path(), QStringLiteral("store"));
            return later.role() == Role::secondary && later.activatePrimary(10s);
        });
        while (answered.wait_for(1ms) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(answered.get());
        EXPECT_EQ(requests, start);
    }
}

TEST_F(InstanceGuardTest, ALineThatIsNotTheRequestActivatesNothing)
{
    InstanceGuard first(folder.path(), QStringLiteral("store"));
    int requests = 0;
    QObject::connect(&first, &InstanceGuard::activationRequested, [&] { ++requests; });
    // Neither a wrong command with a newline nor 200 bytes without any newline may count as the
    // request.
    for (const QByteArray &line : {QByteArray("activate now\n"), QByteArray(200, 'a')}) {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(line);
        socket.flush();
        // Up to 50 rounds, each letting the primary run and then waiting 10 ms for the hang-up,
        // bounds the wait to about half a second plus event handling.
        for (int round = 0; round < 50 && socket.state() == QLocalSocket::ConnectedState; ++round) {
            QCoreApplication::processEvents();
            socket.waitForDisconnected(10);
        }
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << "the running instance hangs up";
    }
    EXPECT_EQ(requests, 0);
}

// What a crash leaves: a lock naming a process that has ended, and a socket file nobody listens on.
TEST_F(InstanceGuardTest, ALockAndSocketLeftByACrashDoNotBlockTheNextStart)
{
    QString lockPath;
    QString socketPath;
    {
        // A guard made and destroyed only to learn this store's socket path.
        const InstanceGuard probe(folder.path(), QStringLiteral("store"));
        socketPath = probe.socketPath();
        // The test relies on the lock file sitting beside the socket, with .lock in place of
        // .socket.
        lockPath = QString(socketPath).replace(QStringLiteral(".socket"), QStringLiteral(".lock"));
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(5000));
    // Uses the id of a process that has already finished; if processId reports 0, the fallback id
    // is used.
    const qint64 deadPid = ended.processId() != 0 ? ended.processId() : 999999;
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Lock text: the process id, the application name set in application(), and this host's name,
    // one per line.
    lock.write(QByteArray::number(deadPid) + "\nsingle_instance_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    // Binding a Unix socket creates its file. Closing it without listen or unlink leaves a file
    // that nothing listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // Strictly less than, so the zero-initialised address keeps a terminating NUL after the copied
    // path.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(socketPath));

    // Despite the stale lock and socket file, the next start must become primary and accept
    // connections.
    InstanceGuard next(folder.path(), QStringLiteral("store"));
    EXPECT_EQ(next.role(), Role::primary);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    EXPECT_TRUE(socket.waitForConnected(5000)) << "the new instance listens";
}

}  // namespace
}  // namespace hb::single_instance
