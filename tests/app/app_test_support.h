#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <mutex>
#include <vector>

#include "app/huebloom_app.h"
#include "app/main_window.h"
#include "platform/analytics/analytics.h"
#include "platform/defaults/user_defaults.h"

namespace hb::testing {

// Console lines as the app prints them; the tracking answer prints from a worker thread.
class CapturedLines {
public:
    void add(const QString &line)
    {
        const std::lock_guard lock(m_mutex);
        m_lines.append(line);
    }
    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// One app in a throw-away folder: its store, its analytics log, its console.
struct AppHarness {
    QTemporaryDir folder;
    std::unique_ptr<defaults::UserDefaults> store;
    std::unique_ptr<analytics::Analytics> analytics;
    CapturedLines console;
    QString deviceLocale = QStringLiteral("en_US");
    // Addresses the app handed to the desktop; nothing is opened for real.
    std::vector<QUrl> openedURLs;

    AppHarness()
        : store(std::make_unique<defaults::UserDefaults>(folder.filePath(QStringLiteral("config/preferences.json")))),
          analytics(std::make_unique<analytics::Analytics>(folder.filePath(QStringLiteral("data"))))
    {
    }

    app::Platform platform()
    {
        return app::Platform{*store, *analytics, [this](const QString &line) { console.add(line); },
                             [this] { return deviceLocale; },
                             [this](const QUrl &url) {
                                 openedURLs.push_back(url);
                                 return true;
                             }};
    }

    // Every event logged so far, oldest first.
    std::vector<QJsonObject> events()
    {
        analytics->flush();
        std::vector<QJsonObject> result;
        const std::optional<QString> path = analytics->logFilePath();
        if (!path) {
            return result;
        }
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) {
            return result;
        }
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty()) {
                result.push_back(QJsonDocument::fromJson(line).object());
            }
        }
        return result;
    }
};

}  // namespace hb::testing
