#include "platform/analytics/analytics.h"

#include "platform/bundle/bundle.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/standard_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::analytics {

namespace {

Q_LOGGING_CATEGORY(analyticsLog, "huebloom.analytics")

struct Event {
    QString name;
    Parameters parameters;
    QDateTime time;
};

QByteArray jsonLine(const Event &event)
{
    QJsonObject parameters;
    for (const auto &[name, value] : event.parameters) {
        parameters.insert(name, std::visit(
                                    [](const auto &alternative) -> QJsonValue {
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
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeAll(int descriptor, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

struct Analytics::State {
    QString dataFolder;

    std::mutex mutex;
    std::vector<Event> pending;
    // A write of `pending` is posted and has not yet taken the events.
    bool writeScheduled = false;
    bool configured = false;
    bool warnedUnconfigured = false;
    QString logFilePath;

    // Touched on the writer only.
    int log = -1;
    // The log may end inside a line (a line cut off by a crash, or by a failed write that could not
    // be taken back): the next batch starts on a line of its own.
    bool startNewLine = false;
    bool warnedWriteFailure = false;

    // Made by configure(); ended by the destructor before anything else, after its writes.
    std::unique_ptr<dispatch::SerialQueue> writer;

    void writePending();
    bool openLog();
    void closeLog();
    void warnOnce(const QString &message);
};

void Analytics::State::writePending()
{
    std::vector<Event> batch;
    {
        const std::lock_guard lock(mutex);
        batch.swap(pending);
        writeScheduled = false;
    }
    if (batch.empty() || !openLog()) {
        return;  // the events are dropped; the next batch tries to open the log again
    }
    QByteArray bytes = startNewLine ? QByteArrayLiteral("\n") : QByteArray();
    for (const Event &event : batch) {
        bytes += jsonLine(event);
    }
    struct stat before {};
    if (::fstat(log, &before) != 0) {
        warnOnce(QStringLiteral("cannot write the analytics log %1 (%2); events are dropped")
                     .arg(logFilePath, systemError(errno)));
        closeLog();
        return;
    }
    // One write per batch, through to the kernel, so a crash after flush() keeps the lines. A
    // batch goes in whole or not at all: what part of it reached a full disk is taken back.
    if (!writeAll(log, bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        const int error = errno;
        startNewLine = ::ftruncate(log, before.st_size) != 0;
        warnOnce(QStringLiteral("cannot write the analytics log %1 (%2); events are dropped")
                     .arg(logFilePath, systemError(error)));
        closeLog();
        return;
    }
    startNewLine = false;
}

bool Analytics::State::openLog()
{
    if (log >= 0) {
        return true;
    }
    QDir().mkpath(QFileInfo(logFilePath).absolutePath());
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader, for ever. Read too,
    // for the last byte.
    const QByteArray path = QFile::encodeName(logFilePath);
    log = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (log < 0) {
        warnOnce(QStringLiteral("cannot open the analytics log %1 (%2); events are dropped")
                     .arg(logFilePath, systemError(errno)));
        return false;
    }
    struct stat info {};
    if (::fstat(log, &info) != 0 || !S_ISREG(info.st_mode)) {
        warnOnce(QStringLiteral("cannot open the analytics log %1 (not a regular file); events are dropped")
                     .arg(logFilePath));
        closeLog();
        return false;
    }
    ::fcntl(log, F_SETFL, O_APPEND);
    char last = '\n';
    if (info.st_size > 0 && ::pread(log, &last, 1, info.st_size - 1) != 1) {
        last = '\n';
    }
    startNewLine = startNewLine || last != '\n';
    return true;
}

void Analytics::State::closeLog()
{
    if (log >= 0) {
        ::close(log);
        log = -1;
    }
}

void Analytics::State::warnOnce(const QString &message)
{
    if (!warnedWriteFailure) {
        warnedWriteFailure = true;
        qCWarning(analyticsLog).noquote() << message;
    }
}

Analytics::Analytics(QString dataFolder) : m_state(std::make_unique<State>())
{
    m_state->dataFolder = std::move(dataFolder);
}

Analytics::~Analytics()
{
    // Writes what is queued, then ends the writer.
    m_state->writer.reset();
    m_state->closeLog();
}

QString Analytics::standardDataFolder() { return files::writableLocation(QStandardPaths::AppDataLocation); }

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

void Analytics::configure(const Configuration &configuration)
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->configured) {
        return;
    }
    const QString fileName =
        isPlainFileName(configuration.logFileName) ? configuration.logFileName : Configuration{}.logFileName;
    m_state->logFilePath = QDir(m_state->dataFolder).filePath(fileName);
    m_state->configured = true;
    m_state->writer = std::make_unique<dispatch::SerialQueue>();
}

bool Analytics::isConfigured() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->configured;
}

void Analytics::logEvent(const QString &name, const Parameters &parameters)
{
    // Take the time here, not on the writer, so it is when the event happened.
    Event event{name, parameters, QDateTime::currentDateTimeUtc()};
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->configured) {
            if (!m_state->warnedUnconfigured) {
                m_state->warnedUnconfigured = true;
                qCWarning(analyticsLog).noquote()
                    << QStringLiteral("analytics event \"%1\" logged before the service was configured; dropped")
                           .arg(name);
            }
            return;
        }
        m_state->pending.push_back(std::move(event));
        if (m_state->writeScheduled) {
            return;
        }
        m_state->writeScheduled = true;
    }
    m_state->writer->post([state = m_state.get()] { state->writePending(); });
}

void Analytics::flush()
{
    dispatch::SerialQueue *writer = nullptr;
    {
        const std::lock_guard lock(m_state->mutex);
        writer = m_state->writer.get();
    }
    if (writer != nullptr) {
        writer->drain();
    }
}

std::optional<QString> Analytics::logFilePath() const
{
    const std::lock_guard lock(m_state->mutex);
    if (!m_state->configured) {
        return std::nullopt;
    }
    return m_state->logFilePath;
}

}  // namespace hb::analytics
