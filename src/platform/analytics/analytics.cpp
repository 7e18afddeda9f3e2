#include "platform/analytics/analytics.h"

#include "platform/bundle/bundle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace hb::analytics {

namespace {

Q_LOGGING_CATEGORY(analyticsLog, "huebloom.analytics")

struct Event {
    QString name;
    Parameters parameters;
    QDateTime time;
};

QByteArray jsonLine(const Event& event)
{
    QJsonObject parameters;
    for (const auto& [name, value] : event.parameters) {
        parameters.insert(name, std::visit(
                                    [](const auto& alternative) -> QJsonValue {
                                        using Alternative = std::decay_t<decltype(alternative)>;
                                        if constexpr (std::is_same_v<Alternative, std::int64_t>) {
                                            return QJsonValue(qint64{alternative});
                                        } else {
                                            return QJsonValue(alternative);
                                        }
                                    },
                                    value));
    }
    QJsonObject line;
    line.insert(QStringLiteral("name"), event.name);
    line.insert(QStringLiteral("parameters"), parameters);
    line.insert(QStringLiteral("time"), event.time.toString(Qt::ISODateWithMs));
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// A file name, never a path: the configuration must not be able to send the log elsewhere.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

}  // namespace

struct Analytics::State {
    QString dataFolder;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Event> queue;
    std::uint64_t queuedCount = 0;   // events accepted so far
    std::uint64_t handledCount = 0;  // events written, or given up on
    bool configured = false;
    bool stopping = false;
    bool warnedUnconfigured = false;
    QString logFilePath;
    std::thread writer;

    // Touched by the writer thread only.
    QFile log;
    bool warnedWriteFailure = false;

    void runWriter();
    void writeBatch(const std::vector<Event>& batch);
};

void Analytics::State::runWriter()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            return;  // stopping, with everything written
        }
        std::vector<Event> batch(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue.clear();
        lock.unlock();
        writeBatch(batch);
        lock.lock();
        handledCount += batch.size();
        changed.notify_all();
    }
}

void Analytics::State::writeBatch(const std::vector<Event>& batch)
{
    QByteArray bytes;
    for (const Event& event : batch) {
        bytes += jsonLine(event);
    }
    if (!log.isOpen()) {
        QDir().mkpath(QFileInfo(logFilePath).absolutePath());
        log.setFileName(logFilePath);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (!warnedWriteFailure) {
                warnedWriteFailure = true;
                qCWarning(analyticsLog).noquote()
                    << QStringLiteral("cannot open the analytics log %1 (%2); events are dropped")
                           .arg(logFilePath, log.errorString());
            }
            return;  // try again with the next batch
        }
    }
    // One write per batch, through to the kernel, so a crash after flush() keeps the lines.
    if (log.write(bytes) != bytes.size() || !log.flush()) {
        if (!warnedWriteFailure) {
            warnedWriteFailure = true;
            qCWarning(analyticsLog).noquote()
                << QStringLiteral("cannot write the analytics log %1 (%2); events are dropped")
                       .arg(logFilePath, log.errorString());
        }
        log.close();
    }
}

Analytics::Analytics(QString dataFolder) : state_(std::make_unique<State>())
{
    state_->dataFolder = std::move(dataFolder);
}

Analytics::~Analytics()
{
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    if (state_->writer.joinable()) {
        state_->writer.join();
    }
}

QString Analytics::standardDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<Configuration> Analytics::bundledConfiguration()
{
    const std::optional<QByteArray> bytes = bundle::resource(QStringLiteral("analytics"), QStringLiteral("json"));
    if (!bytes) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject()) {
        return std::nullopt;
    }
    Configuration configuration;
    const QJsonValue logFileName = document.object().value(QStringLiteral("logFileName"));
    if (!logFileName.isUndefined()) {
        if (!logFileName.isString() || !isPlainFileName(logFileName.toString())) {
            return std::nullopt;
        }
        configuration.logFileName = logFileName.toString();
    }
    return configuration;
}

void Analytics::configure()
{
    const std::optional<Configuration> bundled = bundledConfiguration();
    if (!bundled) {
        qCWarning(analyticsLog).noquote()
            << QStringLiteral("the bundled analytics configuration is missing or invalid; using the defaults");
    }
    configure(bundled.value_or(Configuration{}));
}

void Analytics::configure(const Configuration& configuration)
{
    const std::lock_guard lock(state_->mutex);
    if (state_->configured) {
        return;
    }
    const QString fileName =
        isPlainFileName(configuration.logFileName) ? configuration.logFileName : Configuration{}.logFileName;
    state_->logFilePath = QDir(state_->dataFolder).filePath(fileName);
    state_->configured = true;
    state_->writer = std::thread([state = state_.get()] { state->runWriter(); });
}

bool Analytics::isConfigured() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->configured;
}

void Analytics::logEvent(const QString& name, const Parameters& parameters)
{
    // Take the time here, not on the writer, so it is when the event happened.
    Event event{name, parameters, QDateTime::currentDateTimeUtc()};
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->configured) {
            if (!state_->warnedUnconfigured) {
                state_->warnedUnconfigured = true;
                qCWarning(analyticsLog).noquote()
                    << QStringLiteral("analytics event \"%1\" logged before the service was configured; dropped")
                           .arg(name);
            }
            return;
        }
        state_->queue.push_back(std::move(event));
        ++state_->queuedCount;
    }
    state_->changed.notify_all();
}

void Analytics::flush()
{
    std::unique_lock lock(state_->mutex);
    if (!state_->configured) {
        return;
    }
    const std::uint64_t target = state_->queuedCount;
    state_->changed.wait(lock, [&] { return state_->handledCount >= target; });
}

std::optional<QString> Analytics::logFilePath() const
{
    const std::lock_guard lock(state_->mutex);
    if (!state_->configured) {
        return std::nullopt;
    }
    return state_->logFilePath;
}

}  // namespace hb::analytics
