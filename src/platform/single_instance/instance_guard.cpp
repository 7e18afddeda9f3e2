#include "platform/single_instance/instance_guard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

Q_LOGGING_CATEGORY(singleInstanceLog, "huebloom.single_instance")

namespace hb::single_instance {

namespace {

// The whole conversation: one line each way.
constexpr char activationRequest[] = "activate\n";
constexpr char activationReply[] = "ok\n";
constexpr qint64 longestLine = 64;

// A file name per key, short enough for a socket address wherever the runtime folder is.
QString baseName(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("huebloom-") + QString::fromLatin1(digest.left(16));
}

int remainingMilliseconds(const QDeadlineTimer &deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

}  // namespace

InstanceGuard::InstanceGuard(const QString &folder, const QString &key, QObject *parent) : QObject(parent)
{
    if (folder.isEmpty() || !QDir(folder).exists()) {
        qCWarning(singleInstanceLog) << "no private runtime folder: a second start will open a second window";
        return;
    }
    const QString base = QDir(folder).filePath(baseName(key));
    m_socketPath = base + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a holder that has ended makes the lock stale; how long a running instance has held it
    // says nothing.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_role = Role::primary;
        listen();
        return;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_role = Role::secondary;
        return;
    }
    qCWarning(singleInstanceLog) << "cannot take the instance lock in" << folder
                                 << "- a second start will open a second window";
}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::standardFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

void InstanceGuard::listen()
{
    // The lock is ours, so a socket file here was left by an instance that ended without removing
    // it (a crash): it would make listening fail.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(singleInstanceLog) << "cannot listen on" << m_socketPath << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine() && socket->bytesAvailable() < longestLine) {
                    return;
                }
                const QByteArray line = socket->readLine(longestLine);
                if (line == activationRequest) {
                    socket->write(activationReply);
                    socket->flush();
                    qCInfo(singleInstanceLog) << "a second start asked for the window";
                    emit activationRequested();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool InstanceGuard::activatePrimary(std::chrono::milliseconds timeout) const
{
    if (m_role != Role::secondary) {
        return false;
    }
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The primary may hold the lock and not listen yet: it is starting up.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(remainingMilliseconds(deadline))) {
            break;
        }
        if (deadline.hasExpired()) {
            qCWarning(singleInstanceLog) << "the running instance cannot be reached at" << m_socketPath;
            return false;
        }
        QThread::msleep(50);
    }
    socket.write(activationRequest);
    if (!socket.waitForBytesWritten(remainingMilliseconds(deadline))) {
        return false;
    }
    while (!socket.canReadLine() && socket.waitForReadyRead(remainingMilliseconds(deadline))) {
    }
    const bool answered = socket.canReadLine() && socket.readLine(longestLine) == activationReply;
    if (!answered) {
        qCWarning(singleInstanceLog) << "the running instance did not answer";
    }
    return answered;
}

}  // namespace hb::single_instance
