#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace hb::router {

// How a navigation treats the history entry that is current when it happens.
enum class HistoryMode {
    push,  // append the new path; going back returns to the old one
    replace,  // overwrite the last entry; going back skips the old one
};

// The one navigation state shared by every screen: a history of absolute paths with a forward
// stack. Screens never build each other; they ask the navigator for a path and the route switches
// show whatever matches it.
//
// Paths are absolute and normalised: a leading "/", no trailing "/", no empty, "." or ".."
// components. The navigator itself lives on the GUI thread and is not thread-safe.
class Navigator : public QObject {
    Q_OBJECT

public:
    explicit Navigator(const QString &initialPath = QStringLiteral("/"), QObject *parent = nullptr);

    // The last history entry, or the initial path when the history is empty.
    [[nodiscard]] QString currentPath() const;
    [[nodiscard]] const QString &initialPath() const { return m_initialPath; }
    [[nodiscard]] const QStringList &history() const { return m_history; }
    // Entries that going back moved away, the most recently moved last.
    [[nodiscard]] const QStringList &forwardStack() const { return m_forwardStack; }

    // Resolves `path` against the current path (an absolute path stands alone, a relative one is
    // joined below the current path). When the result is the current path nothing happens.
    // Otherwise the forward stack is emptied and the result overwrites the last history entry
    // (replace, with a non-empty history) or is appended.
    void navigate(const QString &path, HistoryMode mode = HistoryMode::push);

    // With at most one history entry nothing happens. Otherwise the last min(count, entries)
    // entries move to the forward stack; the current path becomes the last remaining entry, or the
    // initial path when none remains. A count below 1 does nothing.
    void goBack(int count = 1);

signals:
    // After every change of the history or forward stack.
    void changed();
    // After a change that gave a different current path; not sent for the initial path.
    void pathChanged(const QString &path);

private:
    void notify(const QString &previousPath);

    QString m_initialPath;
    QStringList m_history;
    QStringList m_forwardStack;
};

// Turns `path` into an absolute, normalised path; a relative one is taken below `base`.
// ".." above the root stays at the root. The empty path resolves to `base` itself.
[[nodiscard]] QString resolvePath(const QString &base, const QString &path);

}  // namespace hb::router
