#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace hb::defaults {

// One stored value. On disk every value is a JSON scalar, and JSON keeps a number's value but not
// whether it was written as a whole or a real number, so the typed getters below convert between
// the two: a real 600.0 may come back as the integer 600 and still reads as the real 600.0.
using Value = std::variant<bool, std::int64_t, double, QString>;

// Where the store keeps its values. `memoryOnly` is the fallback when the file cannot be written
// (or an existing file cannot be read): values live on for this process, nothing on disk is
// touched, and one warning says so.
enum class Persistence { onDisk, memoryOnly };

// The steps of one save, in order. A save writes the whole store to a temporary file beside the
// target, syncs it, renames it over the target and syncs the folder, so a crash at any point
// leaves either the old file or the new one on disk, never a mix.
enum class WriteStep {
    createTemporary,  // create a fresh temporary file beside the target
    writeHead,  // write the first half of the bytes
    writeTail,  // write the rest
    syncFile,  // fsync the temporary file
    replaceTarget,  // rename the temporary file over the target
    syncFolder,  // fsync the folder so the rename itself is durable
};

// `stop`: abandon the save right there, exactly as a crash would: nothing is cleaned up, the
// in-memory value stays. `fail`: the step fails as an input/output error of the disk would.
enum class StepDecision { proceed, stop, fail };

// Asked before each step of every save, on the store's writer thread. For tests only.
using WriteStepHook = std::function<StepDecision(WriteStep)>;

// A typed key/value store kept in one JSON file (a JSON object of Booleans, numbers and texts).
//
// - A change is in memory at once, for every reader; the file is written by the store's own
//   writer thread, atomically (see WriteStep), with the latest values: changes that come while a
//   save waits or runs are written together by the next one. A save starts at most
//   `coalescingDelay` after the first change it carries. The destructor and synchronize() write
//   every change before they return.
// - A file that is not a JSON object is moved aside under a timestamped name
//   ("<file>.corrupt-YYYYMMDDTHHMMSS", UTC), one warning line is logged, and the store starts
//   empty; the set-aside file keeps the old bytes.
// - A key whose value the store cannot type (null, an array, an object) is kept as found: it is
//   listed by keys() and contains(), reads as absent (so a binding shows its default), and every
//   save writes it back as the same JSON value until the key is set or removed.
// - Only a file that is really absent is created. One that cannot be read, or whose presence
//   cannot be told (an unreadable folder, a loop of links, anything but a regular file), is never
//   written over: the values are kept in memory, with one warning.
// - A link at the file's path (dotfiles) is followed: the file it ends at is read and replaced,
//   in that file's folder, and the link stays.
// - A folder that cannot be written keeps the values in memory and warns once.
// - Temporary files left by a process that ended during a save are removed when the store opens.
// - Warnings go to the logging category "huebloom.defaults".
// - Safe to use from any thread. `valueChanged` is emitted on the thread that made the change,
//   after the value is in place, so a reader called from a slot already sees the new value.
class UserDefaults final : public QObject {
    Q_OBJECT

public:
    // Opens (or starts) the store kept at `filePath`. The file need not exist yet; its folder is
    // created on the first save.
    explicit UserDefaults(QString filePath, QObject *parent = nullptr);
    // Writes every change not yet on disk, then ends the writer.
    ~UserDefaults() override;

    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The app's standard store file: QStandardPaths::AppConfigLocation + "/preferences.json".
    static QString standardFilePath();
    // The app's standard store (the app object creates it once and passes it on).
    static std::unique_ptr<UserDefaults> openStandard(QObject *parent = nullptr);

    QString filePath() const;
    Persistence persistence() const;

    QStringList keys() const;
    bool contains(const QString &key) const;

    // The value under `key`, or no value when the key is absent or its value cannot be typed.
    std::optional<Value> object(const QString &key) const;

    // The stored Boolean (a number 1 or 0 counts as one); false when the key is absent or holds
    // anything else.
    bool boolForKey(const QString &key) const;

    // Typed reads: no value when the key is absent or its value has another form. Integers and
    // reals convert into each other when the value is exact in the target type; the numbers 1 and
    // 0 read as Booleans.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<std::int64_t> integerValue(const QString &key) const;
    std::optional<double> realValue(const QString &key) const;
    std::optional<QString> textValue(const QString &key) const;

    // Writes: each one is in place at once, announced through valueChanged and handed to the writer. Writing the value
    // that is already stored changes nothing and announces nothing. A real that is not finite has
    // no JSON form; it is refused with a warning and the store keeps its old value.
    void setObject(const QString &key, const Value &value);
    void setBool(const QString &key, bool value);
    void setInteger(const QString &key, std::int64_t value);
    void setReal(const QString &key, double value);
    void setText(const QString &key, const QString &value);
    void remove(const QString &key);

    // Waits until every change made before the call is on disk, or its save has failed or
    // stopped. Reads never need it; tests and the end of the process do.
    void synchronize();

    // How long the writer waits after a first change for more to write with it.
    static constexpr int coalescingDelayMilliseconds = 50;

    // Test seam: see WriteStepHook. Pass an empty function to remove it.
    void setWriteStepHook(WriteStepHook hook);

signals:
    void valueChanged(const QString &key);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace hb::defaults
