#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLockFile;

// One running instance of the app per store. The first start takes a lock and listens on a local
// socket, both in a folder only this user can enter; a later start for the same store finds the
// lock taken, asks the running instance through the socket to bring its window to the front, and
// ends. Two instances on one store would each keep their own copy of it, and the last to write
// would undo the other's changes.
namespace hb::single_instance {

enum class Role {
    // This process runs the app; later starts ask it to come to the front.
    primary,
    // Another process runs the app for the same store.
    secondary,
    // No private folder, or no lock could be made there: the app runs without the guard.
    unguarded,
};

class InstanceGuard final : public QObject {
    Q_OBJECT

public:
    // `folder` must be one only this user can enter (XDG_RUNTIME_DIR); `key` names what there is
    // one instance of (the store's file path). A lock left by a process that has ended (a crash)
    // is taken over, and its socket replaced. Needs a QCoreApplication.
    InstanceGuard(const QString &folder, const QString &key, QObject *parent = nullptr);
    ~InstanceGuard() override;

    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // The user's runtime folder (QStandardPaths::RuntimeLocation, which Qt makes private to the
    // user when it has to create it).
    static QString standardFolder();

    Role role() const { return m_role; }
    QString socketPath() const { return m_socketPath; }

    // For a secondary: asks the primary to bring its window to the front, waiting at most
    // `timeout` for it to say it will. False when it did not answer in time.
    bool activatePrimary(std::chrono::milliseconds timeout) const;

signals:
    // For the primary, on the main thread: a later start asked for the window.
    void activationRequested();

private:
    void listen();

    Role m_role = Role::unguarded;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

}  // namespace hb::single_instance
