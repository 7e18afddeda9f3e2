#include "platform/defaults/user_defaults.h"

#include "platform/defaults/app_storage.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/publish.h"
#include "platform/files/standard_folders.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace hb::defaults {

namespace {

Q_LOGGING_CATEGORY(defaultsLog, "huebloom.defaults")

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::optional<Value> valueFromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return Value{json.toBool()};
    case QJsonValue::Double: {
        // The parser keeps integers that fit in 64 bits as integers; anything else is a real.
        const QVariant variant = json.toVariant();
        if (variant.metaType().id() == QMetaType::LongLong) {
            return Value{std::int64_t{variant.toLongLong()}};
        }
        return Value{json.toDouble()};
    }
    case QJsonValue::String:
        return Value{json.toString()};
    default:
        return std::nullopt;
    }
}

QJsonValue jsonFromValue(const Value &value)
{
    return std::visit(
        [](const auto &alternative) -> QJsonValue {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, std::int64_t>) {
                return QJsonValue(qint64{alternative});
            } else {
                return QJsonValue(alternative);
            }
        },
        value);
}

// The file's text for `object`. Qt's writer puts U+FEFF into strings as raw UTF-8, and its reader
// drops a raw U+FEFF at the start of any string as if it were a byte-order mark: a key "\uFEFF"
// would come back as "" and a text would lose its first character. Written as the escape, it
// reads back as itself. In UTF-8 the bytes EF BB BF mean U+FEFF and nothing else, and the writer
// emits non-ASCII only inside strings, so replacing them everywhere is exact.
QByteArray fileText(const QJsonObject &object)
{
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    text.replace(QByteArrayLiteral("\xEF\xBB\xBF"), QByteArrayLiteral("\\ufeff"));
    return text;
}

enum class ParseOutcome { valid, invalid };

// What the store holds: the values it can type, and the keys whose values it cannot (null, arrays,
// objects), kept as found so that a save writes them back unchanged. A key is in one map or none.
struct Contents {
    std::map<QString, Value> values;
    std::map<QString, QJsonValue> unreadable;
};

struct ParsedStore {
    ParseOutcome outcome = ParseOutcome::invalid;
    QString problem;
    Contents contents;
};

ParsedStore parseStore(const QByteArray &bytes)
{
    ParsedStore parsed;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        parsed.problem = QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
        return parsed;
    }
    if (!document.isObject()) {
        parsed.problem = QStringLiteral("not a JSON object");
        return parsed;
    }
    // One value the store cannot type (perhaps written by a newer version of the app) must not
    // cost the user every other setting: it is kept as found and reads as absent.
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Qt's reader drops a raw U+FEFF at the start of a key after merging duplicate keys, so
        // "k" and a raw-marked "k" arrive as the same key twice. The later one wins, as for any
        // duplicate, and the key stays in one map: otherwise it would read as one value now and,
        // after a save, as the other.
        const QString key = it.key();
        parsed.contents.values.erase(key);
        parsed.contents.unreadable.erase(key);
        if (std::optional<Value> value = valueFromJson(it.value())) {
            parsed.contents.values.emplace(key, *std::move(value));
        } else {
            parsed.contents.unreadable.emplace(key, it.value());
        }
    }
    parsed.outcome = ParseOutcome::valid;
    return parsed;
}

enum class SaveOutcome { saved, stopped, failed };

std::string localPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

QString fromLocalPath(const std::string &path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Temporaries are "<name>.saving-<pid>-…" beside the file.
std::string temporaryPrefix(const std::string &target) { return files::nameOf(target) + ".saving-"; }

QString describe(const files::ReadResult &read)
{
    return read.error == EINVAL && read.outcome == files::ReadResult::Outcome::unreadable
               ? QStringLiteral("not a regular file")
               : systemError(read.error);
}

files::StepHook publishHook(const WriteStepHook &hook)
{
    if (!hook) {
        return nullptr;
    }
    return [hook](files::PublishStep step) {
        // The two lists of steps are the same, in the same order.
        switch (hook(static_cast<WriteStep>(step))) {
        case StepDecision::proceed:
            return files::StepAnswer::proceed();
        case StepDecision::stop:
            return files::StepAnswer::crash();
        case StepDecision::fail:
            return files::StepAnswer::fail(EIO);
        }
        return files::StepAnswer::proceed();
    };
}

}  // namespace

struct UserDefaults::State {
    QString filePath;

    // Guards everything below but the queue. Held only briefly, never across a disk operation, so
    // reads never wait for the disk.
    mutable std::mutex dataMutex;
    Contents contents;
    Persistence persistence = Persistence::onDisk;
    WriteStepHook hook;
    // Set when the file on disk must never be replaced: it exists (or may) but could not be read or
    // set aside, and writing over it would destroy what it holds.
    bool fileProtected = false;
    bool warnedAboutSaving = false;
    // A save is posted and has not yet taken its snapshot of the values.
    bool saveScheduled = false;
    // Callers waiting for the file (synchronize, the destructor): a scheduled save starts at once.
    int urgentWaiters = 0;
    std::condition_variable urgent;

    void load();
    void setAside(const std::string &target, const QString &problem);
    void markProtected(const QString &message);
    SaveOutcome save(const QByteArray &bytes, const WriteStepHook &stepHook, QString *failure);
    void saveLatest();

    // Applies `mutation` to the values and, when it reports a change, schedules a save of the
    // result. Returns whether anything changed.
    bool change(const std::function<bool(Contents &)> &mutation);

    // Last member: destroyed first, after it has run the saves still posted.
    dispatch::SerialQueue writer;
};

bool UserDefaults::State::change(const std::function<bool(Contents &)> &mutation)
{
    {
        const std::lock_guard lock(dataMutex);
        if (!mutation(contents)) {
            return false;
        }
        if (fileProtected || saveScheduled) {
            return true;
        }
        saveScheduled = true;
    }
    writer.post([this] { saveLatest(); });
    return true;
}

// On the writer: waits a moment for further changes, then writes the values as they are by then.
void UserDefaults::State::saveLatest()
{
    QByteArray bytes;
    WriteStepHook stepHook;
    {
        std::unique_lock lock(dataMutex);
        urgent.wait_for(lock, std::chrono::milliseconds(coalescingDelayMilliseconds),
                        [this] { return urgentWaiters > 0; });
        saveScheduled = false;
        QJsonObject json;
        for (const auto &[key, value] : contents.values) {
            json.insert(key, jsonFromValue(value));
        }
        for (const auto &[key, value] : contents.unreadable) {
            json.insert(key, value);
        }
        bytes = fileText(json);
        stepHook = hook;
    }
    QString failure;
    const SaveOutcome outcome = save(bytes, stepHook, &failure);
    const std::lock_guard lock(dataMutex);
    if (outcome == SaveOutcome::failed) {
        persistence = Persistence::memoryOnly;
        if (!warnedAboutSaving) {
            warnedAboutSaving = true;
            qCWarning(defaultsLog).noquote()
                << QStringLiteral("cannot save the preferences (%1); settings are kept in memory only").arg(failure);
        }
    } else if (outcome == SaveOutcome::saved) {
        persistence = Persistence::onDisk;
        // A later failure after a recovery is news again.
        warnedAboutSaving = false;
    }
}

void UserDefaults::State::markProtected(const QString &message)
{
    qCWarning(defaultsLog).noquote() << message;
    persistence = Persistence::memoryOnly;
    fileProtected = true;
}

void UserDefaults::State::load()
{
    int linkError = 0;
    const std::string target = files::followLinks(localPath(filePath), linkError);
    if (linkError != 0) {
        markProtected(QStringLiteral("cannot tell whether the preferences file %1 exists (%2); settings are kept in "
                                     "memory only and the file is left untouched")
                          .arg(filePath, systemError(linkError)));
        return;
    }
    // Left by a process that ended in the middle of a save.
    writer.post([target] { files::removeStaleTemporaries(files::folderOf(target), temporaryPrefix(target)); });

    const files::ReadResult read = files::readRegularFile(target);
    if (read.outcome == files::ReadResult::Outcome::absent) {
        return;
    }
    if (read.outcome == files::ReadResult::Outcome::unreadable) {
        markProtected(QStringLiteral("cannot read the preferences file %1 (%2); settings are kept in memory only "
                                     "and the file is left untouched")
                          .arg(filePath, describe(read)));
        return;
    }
    ParsedStore parsed = parseStore(QByteArray::fromStdString(read.bytes));
    if (parsed.outcome == ParseOutcome::valid) {
        contents = std::move(parsed.contents);
        return;
    }
    setAside(target, parsed.problem);
}

void UserDefaults::State::setAside(const std::string &target, const QString &problem)
{
    const QString targetPath = fromLocalPath(target);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString asidePath = targetPath + QStringLiteral(".corrupt-") + stamp;
    // Two bad files within one second must not overwrite each other.
    for (int attempt = 2; QFileInfo::exists(asidePath); ++attempt) {
        asidePath = targetPath + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(attempt);
    }
    if (QFile::rename(targetPath, asidePath)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("the preferences file %1 is not a valid store (%2); moved it to %3 and started "
                              "with empty settings")
                   .arg(filePath, problem, asidePath);
        return;
    }
    markProtected(QStringLiteral("the preferences file %1 is not a valid store (%2) and could not be moved aside; "
                                 "started with empty settings, kept in memory only")
                      .arg(filePath, problem));
}

SaveOutcome UserDefaults::State::save(const QByteArray &bytes, const WriteStepHook &stepHook, QString *failure)
{
    // Followed at every save: a link at the path is kept, and the file it ends at is replaced.
    int linkError = 0;
    const std::string target = files::followLinks(localPath(filePath), linkError);
    if (linkError != 0) {
        *failure = QStringLiteral("cannot follow %1: %2").arg(filePath, systemError(linkError));
        return SaveOutcome::failed;
    }
    const std::string folder = files::folderOf(target);
    if (!QDir().mkpath(fromLocalPath(folder))) {
        *failure = QStringLiteral("cannot create the folder %1").arg(fromLocalPath(folder));
        return SaveOutcome::failed;
    }
    const files::PublishOptions options{temporaryPrefix(target), S_IRUSR | S_IWUSR, true, publishHook(stepHook)};
    const files::PublishResult result =
        files::publishReplacing(folder, files::nameOf(target),
                                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
    switch (result.outcome) {
    case files::PublishResult::Outcome::published:
        return SaveOutcome::saved;
    case files::PublishResult::Outcome::crashed:
        return SaveOutcome::stopped;
    case files::PublishResult::Outcome::failed:
        break;
    }
    static const char *const what[] = {"cannot create a temporary file beside",
                                       "cannot write",
                                       "cannot write",
                                       "cannot sync",
                                       "cannot replace",
                                       "cannot sync the folder of"};
    *failure =
        QStringLiteral("%1 %2: %3")
            .arg(QLatin1String(what[static_cast<int>(result.step)]), fromLocalPath(target), systemError(result.error));
    return SaveOutcome::failed;
}

UserDefaults::UserDefaults(QString filePath, QObject *parent) : QObject(parent), m_state(std::make_unique<State>())
{
    m_state->filePath = std::move(filePath);
    m_state->load();
}

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::synchronize()
{
    {
        const std::lock_guard lock(m_state->dataMutex);
        ++m_state->urgentWaiters;
    }
    m_state->urgent.notify_all();
    m_state->writer.drain();
    const std::lock_guard lock(m_state->dataMutex);
    --m_state->urgentWaiters;
}

QString UserDefaults::standardFilePath()
{
    return files::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

std::unique_ptr<UserDefaults> UserDefaults::openStandard(QObject *parent)
{
    return std::make_unique<UserDefaults>(standardFilePath(), parent);
}

QString UserDefaults::filePath() const { return m_state->filePath; }

Persistence UserDefaults::persistence() const
{
    const std::lock_guard lock(m_state->dataMutex);
    return m_state->persistence;
}

QStringList UserDefaults::keys() const
{
    const std::lock_guard lock(m_state->dataMutex);
    QStringList result;
    for (const auto &[key, value] : m_state->contents.values) {
        result.append(key);
    }
    for (const auto &[key, value] : m_state->contents.unreadable) {
        result.append(key);
    }
    result.sort();
    return result;
}

bool UserDefaults::contains(const QString &key) const
{
    const std::lock_guard lock(m_state->dataMutex);
    return m_state->contents.values.count(key) > 0 || m_state->contents.unreadable.count(key) > 0;
}

std::optional<Value> UserDefaults::object(const QString &key) const
{
    const std::lock_guard lock(m_state->dataMutex);
    const auto found = m_state->contents.values.find(key);
    if (found == m_state->contents.values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool UserDefaults::boolForKey(const QString &key) const { return boolValue(key).value_or(false); }

namespace {

template <typename T>
std::optional<T> typedValue(const std::optional<Value> &stored)
{
    return stored ? StorageTraits<T>::fromStored(*stored) : std::nullopt;
}

}  // namespace

std::optional<bool> UserDefaults::boolValue(const QString &key) const { return typedValue<bool>(object(key)); }

std::optional<std::int64_t> UserDefaults::integerValue(const QString &key) const
{
    return typedValue<std::int64_t>(object(key));
}

std::optional<double> UserDefaults::realValue(const QString &key) const { return typedValue<double>(object(key)); }

std::optional<QString> UserDefaults::textValue(const QString &key) const { return typedValue<QString>(object(key)); }

void UserDefaults::setObject(const QString &key, const Value &value)
{
    if (const double *real = std::get_if<double>(&value); real && !std::isfinite(*real)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("refused to store %1 under \"%2\": JSON has no form for it; the old value stays")
                   .arg(*real)
                   .arg(key);
        return;
    }
    const bool changed = m_state->change([&](Contents &contents) {
        const auto found = contents.values.find(key);
        if (found != contents.values.end() && found->second == value) {
            return false;
        }
        contents.unreadable.erase(key);
        contents.values.insert_or_assign(key, value);
        return true;
    });
    if (changed) {
        emit valueChanged(key);
    }
}

void UserDefaults::setBool(const QString &key, bool value) { setObject(key, Value{value}); }
void UserDefaults::setInteger(const QString &key, std::int64_t value) { setObject(key, Value{value}); }
void UserDefaults::setReal(const QString &key, double value) { setObject(key, Value{value}); }
void UserDefaults::setText(const QString &key, const QString &value) { setObject(key, Value{value}); }

void UserDefaults::remove(const QString &key)
{
    const bool changed = m_state->change([&](Contents &contents) {
        const bool erasedValue = contents.values.erase(key) > 0;
        const bool erasedUnreadable = contents.unreadable.erase(key) > 0;
        return erasedValue || erasedUnreadable;
    });
    if (changed) {
        emit valueChanged(key);
    }
}

void UserDefaults::setWriteStepHook(WriteStepHook hook)
{
    const std::lock_guard lock(m_state->dataMutex);
    m_state->hook = std::move(hook);
}

}  // namespace hb::defaults
