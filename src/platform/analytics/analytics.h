#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace hb::analytics {

// A parameter value: text, integer or Boolean, the kinds the app's events carry.
using ParameterValue = std::variant<QString, std::int64_t, bool>;
using Parameters = std::map<QString, ParameterValue>;

// What the service reads from its bundle resource (":/bundle/analytics.json", vendored as
// resources/bundle/analytics.json). A log file name that is not a plain file name is refused.
struct Configuration {
    // File name of the event log inside the data folder.
    QString logFileName = QStringLiteral("analytics.jsonl");
};

// The usage-report service. Each event becomes one JSON line
//   {"name":"screen_view","parameters":{"screen_name":"/webgradients",...},"time":"2026-12-12T15:30:00.123Z"}
// appended to <data folder>/<logFileName> by the service's serial queue (platform/dispatch), so
// logEvent never waits for the disk. Events are written in the order logEvent was called (across
// threads: the order in which the calls took the internal lock). The events queued meanwhile go
// out together, as one write: a batch is in the log whole or not at all (on a full disk, what part
// of it got written is taken back), and a log that does not end in a line feed gets one before the
// next batch. The log only grows; nothing here rotates or trims it.
//
// Life: configure once at launch; events logged before configure() are dropped (with one warning),
// as the app only logs after its launch handler has run. The destructor writes out every queued
// event before it returns; flush() does the same without ending the service.
// A log that cannot be written (or is not a regular file: a FIFO is never waited on) costs the
// events, warns once (logging category "huebloom.analytics"), and never stops the app.
// Thread-safe.
class Analytics {
public:
    // `dataFolder` holds the log (created when needed). The app passes standardDataFolder().
    explicit Analytics(QString dataFolder);
    ~Analytics();

    Analytics(const Analytics &) = delete;
    Analytics &operator=(const Analytics &) = delete;

    // The app's data folder: QStandardPaths::AppDataLocation.
    static QString standardDataFolder();

    // The configuration compiled into the bundle, or no value if the resource is missing or
    // unreadable (configure() then uses the defaults of Configuration).
    static std::optional<Configuration> bundledConfiguration();

    // The one-time configuration call: reads the bundled configuration and starts the writer.
    // Later calls change nothing.
    void configure();
    // As configure(), with a given configuration (tests).
    void configure(const Configuration &configuration);
    bool isConfigured() const;

    // Queues one event; returns at once.
    void logEvent(const QString &name, const Parameters &parameters);

    // Waits until every event queued before this call is on disk (or has failed to get there).
    void flush();

    // Full path of the log file, once configured.
    std::optional<QString> logFilePath() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace hb::analytics
