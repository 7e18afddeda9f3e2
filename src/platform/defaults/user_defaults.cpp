#include "platform/defaults/user_defaults.h"

#include "platform/defaults/app_storage.h"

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
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::defaults {

namespace {

Q_LOGGING_CATEGORY(defaultsLog, "huebloom.defaults")

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::optional<Value> valueFromJson(const QJsonValue& json)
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

QJsonValue jsonFromValue(const Value& value)
{
    return std::visit(
        [](const auto& alternative) -> QJsonValue {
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
QByteArray fileText(const QJsonObject& object)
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

ParsedStore parseStore(const QByteArray& bytes)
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

bool writeAll(int descriptor, const char* data, std::size_t size)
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

enum class SaveOutcome { saved, stopped, failed };

}  // namespace

struct UserDefaults::State {
    QString filePath;

    // Guards `contents` and `persistence`. Held only briefly, so reads never wait for the disk.
    mutable std::mutex dataMutex;
    Contents contents;
    Persistence persistence = Persistence::onDisk;

    // Serialises saves, so the file always ends with the latest change. Taken before dataMutex.
    std::mutex writeMutex;
    WriteStepHook hook;
    // Set when the file on disk must never be replaced: it exists but could not be read or set
    // aside, and writing over it would destroy what it holds.
    bool fileProtected = false;
    bool warnedAboutSaving = false;

    void load();
    void setAside(const QString& problem);
    SaveOutcome save(const QByteArray& bytes, QString* failure);
    bool proceed(WriteStep step) const { return !hook || hook(step) == StepDecision::proceed; }

    // Applies `mutation` to the values and, when it reports a change, saves the result before
    // returning. Returns whether anything changed.
    bool change(const std::function<bool(Contents&)>& mutation);
};

bool UserDefaults::State::change(const std::function<bool(Contents&)>& mutation)
{
    const std::lock_guard writeLock(writeMutex);
    QByteArray bytes;
    {
        const std::lock_guard lock(dataMutex);
        if (!mutation(contents)) {
            return false;
        }
        if (fileProtected) {
            return true;
        }
        QJsonObject json;
        for (const auto& [key, value] : contents.values) {
            json.insert(key, jsonFromValue(value));
        }
        for (const auto& [key, value] : contents.unreadable) {
            json.insert(key, value);
        }
        bytes = fileText(json);
    }
    QString failure;
    const SaveOutcome outcome = save(bytes, &failure);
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
    return true;
}

void UserDefaults::State::load()
{
    QFile file(filePath);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("cannot read the preferences file %1 (%2); settings are kept in memory only "
                              "and the file is left untouched")
                   .arg(filePath, file.errorString());
        persistence = Persistence::memoryOnly;
        fileProtected = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    ParsedStore parsed = parseStore(bytes);
    if (parsed.outcome == ParseOutcome::valid) {
        contents = std::move(parsed.contents);
        return;
    }
    setAside(parsed.problem);
}

void UserDefaults::State::setAside(const QString& problem)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString asidePath = filePath + QStringLiteral(".corrupt-") + stamp;
    // Two bad files within one second must not overwrite each other.
    for (int attempt = 2; QFileInfo::exists(asidePath); ++attempt) {
        asidePath = filePath + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(attempt);
    }
    if (QFile::rename(filePath, asidePath)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("the preferences file %1 is not a valid store (%2); moved it to %3 and started "
                              "with empty settings")
                   .arg(filePath, problem, asidePath);
        return;
    }
    qCWarning(defaultsLog).noquote()
        << QStringLiteral("the preferences file %1 is not a valid store (%2) and could not be moved aside; "
                          "started with empty settings, kept in memory only")
               .arg(filePath, problem);
    persistence = Persistence::memoryOnly;
    fileProtected = true;
}

SaveOutcome UserDefaults::State::save(const QByteArray& bytes, QString* failure)
{
    const QFileInfo target(filePath);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        *failure = QStringLiteral("cannot create the folder %1").arg(folder);
        return SaveOutcome::failed;
    }
    // One temporary name per process, so two instances of the app never write into each other's.
    const QString temporaryPath =
        filePath + QStringLiteral(".saving-") + QString::number(static_cast<qint64>(::getpid()));
    const QByteArray temporaryName = QFile::encodeName(temporaryPath);

    auto fail = [&](const QString& what, int error, int descriptor) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        ::unlink(temporaryName.constData());
        *failure = QStringLiteral("%1: %2").arg(what, systemError(error));
        return SaveOutcome::failed;
    };
    // A stop is a simulated crash: the descriptor dies with the process, nothing else is undone.
    auto stop = [](int descriptor) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return SaveOutcome::stopped;
    };

    if (!proceed(WriteStep::createTemporary)) {
        return stop(-1);
    }
    const int descriptor =
        ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return fail(QStringLiteral("cannot create %1").arg(temporaryPath), errno, -1);
    }

    const std::size_t size = static_cast<std::size_t>(bytes.size());
    const std::size_t half = size / 2;
    if (!proceed(WriteStep::writeHead)) {
        return stop(descriptor);
    }
    if (!writeAll(descriptor, bytes.constData(), half)) {
        return fail(QStringLiteral("cannot write %1").arg(temporaryPath), errno, descriptor);
    }
    if (!proceed(WriteStep::writeTail)) {
        return stop(descriptor);
    }
    if (!writeAll(descriptor, bytes.constData() + half, size - half)) {
        return fail(QStringLiteral("cannot write %1").arg(temporaryPath), errno, descriptor);
    }
    if (!proceed(WriteStep::syncFile)) {
        return stop(descriptor);
    }
    // Without this the rename could reach the disk before the data and leave an empty file.
    if (::fsync(descriptor) != 0) {
        return fail(QStringLiteral("cannot sync %1").arg(temporaryPath), errno, descriptor);
    }
    if (::close(descriptor) != 0) {
        return fail(QStringLiteral("cannot close %1").arg(temporaryPath), errno, -1);
    }
    if (!proceed(WriteStep::replaceTarget)) {
        return stop(-1);
    }
    const QByteArray targetName = QFile::encodeName(filePath);
    if (::rename(temporaryName.constData(), targetName.constData()) != 0) {
        return fail(QStringLiteral("cannot replace %1").arg(filePath), errno, -1);
    }
    if (!proceed(WriteStep::syncFolder)) {
        return stop(-1);
    }
    // The rename lives in the folder's entries; sync them so it survives a power loss too.
    const QByteArray folderName = QFile::encodeName(folder);
    const int folderDescriptor = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0 || ::fsync(folderDescriptor) != 0) {
        const int error = errno;
        if (folderDescriptor >= 0) {
            ::close(folderDescriptor);
        }
        // The new file is in place; only its durability across a power loss is in doubt.
        *failure = QStringLiteral("cannot sync the folder %1: %2").arg(folder, systemError(error));
        return SaveOutcome::failed;
    }
    ::close(folderDescriptor);
    return SaveOutcome::saved;
}

UserDefaults::UserDefaults(QString filePath, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>())
{
    state_->filePath = std::move(filePath);
    state_->load();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

std::unique_ptr<UserDefaults> UserDefaults::openStandard(QObject* parent)
{
    return std::make_unique<UserDefaults>(standardFilePath(), parent);
}

QString UserDefaults::filePath() const { return state_->filePath; }

Persistence UserDefaults::persistence() const
{
    const std::lock_guard lock(state_->dataMutex);
    return state_->persistence;
}

QStringList UserDefaults::keys() const
{
    const std::lock_guard lock(state_->dataMutex);
    QStringList result;
    for (const auto& [key, value] : state_->contents.values) {
        result.append(key);
    }
    for (const auto& [key, value] : state_->contents.unreadable) {
        result.append(key);
    }
    result.sort();
    return result;
}

bool UserDefaults::contains(const QString& key) const
{
    const std::lock_guard lock(state_->dataMutex);
    return state_->contents.values.count(key) > 0 || state_->contents.unreadable.count(key) > 0;
}

std::optional<Value> UserDefaults::object(const QString& key) const
{
    const std::lock_guard lock(state_->dataMutex);
    const auto found = state_->contents.values.find(key);
    if (found == state_->contents.values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool UserDefaults::boolForKey(const QString& key) const { return boolValue(key).value_or(false); }

namespace {

template <typename T>
std::optional<T> typedValue(const std::optional<Value>& stored)
{
    return stored ? StorageTraits<T>::fromStored(*stored) : std::nullopt;
}

}  // namespace

std::optional<bool> UserDefaults::boolValue(const QString& key) const { return typedValue<bool>(object(key)); }

std::optional<std::int64_t> UserDefaults::integerValue(const QString& key) const
{
    return typedValue<std::int64_t>(object(key));
}

std::optional<double> UserDefaults::realValue(const QString& key) const { return typedValue<double>(object(key)); }

std::optional<QString> UserDefaults::textValue(const QString& key) const { return typedValue<QString>(object(key)); }

void UserDefaults::setObject(const QString& key, const Value& value)
{
    if (const double* real = std::get_if<double>(&value); real && !std::isfinite(*real)) {
        qCWarning(defaultsLog).noquote()
            << QStringLiteral("refused to store %1 under \"%2\": JSON has no form for it; the old value stays")
                   .arg(*real)
                   .arg(key);
        return;
    }
    const bool changed = state_->change([&](Contents& contents) {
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

void UserDefaults::setBool(const QString& key, bool value) { setObject(key, Value{value}); }
void UserDefaults::setInteger(const QString& key, std::int64_t value) { setObject(key, Value{value}); }
void UserDefaults::setReal(const QString& key, double value) { setObject(key, Value{value}); }
void UserDefaults::setText(const QString& key, const QString& value) { setObject(key, Value{value}); }

void UserDefaults::remove(const QString& key)
{
    const bool changed =
        state_->change([&](Contents& contents) {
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
    const std::lock_guard writeLock(state_->writeMutex);
    state_->hook = std::move(hook);
}

}  // namespace hb::defaults
