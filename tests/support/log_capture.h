#pragma once

#include <QLoggingCategory>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <mutex>
#include <utility>

namespace hb::test {

// Collects every message that reaches Qt's message handler while `body` runs, each as
// "<category>: <message>", the form Qt's default handler prints. Messages a logging rule turns off
// never get here, as they never reach the terminal. Safe for messages from other threads.
template <typename Body>
QStringList loggedLinesOf(Body &&body)
{
    static std::mutex mutex;
    static QStringList *collected = nullptr;
    QStringList lines;
    {
        const std::lock_guard lock(mutex);
        collected = &lines;
    }
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
            const std::lock_guard lock(mutex);
            if (collected != nullptr) {
                collected->append(QString::fromUtf8(context.category) + QStringLiteral(": ") + message);
            }
        });
    std::forward<Body>(body)();
    qInstallMessageHandler(previous);
    const std::lock_guard lock(mutex);
    collected = nullptr;
    return lines;
}

}  // namespace hb::test
