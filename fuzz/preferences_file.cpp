// The preferences file as found on disk: any bytes. Loading, saving and loading again must keep
// every value that could be read the first time, or set the file aside with its bytes intact.

#include "fuzz_support.h"
#include "platform/defaults/user_defaults.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace {

using hb::defaults::UserDefaults;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir &scratch()
{
    // tmpfs when there is one: every save syncs, and a disk would make each run take milliseconds.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/huebloom-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/huebloom-fuzz-XXXXXX"));
    return dir;
}

void clear(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values a reader could get out of the store, by the typed reads the app uses.
struct Readable {
    std::optional<bool> boolean;
    std::optional<std::int64_t> integer;
    std::optional<double> real;
    std::optional<QString> text;
    bool operator==(const Readable &) const = default;
};

std::map<QString, Readable> readAll(const UserDefaults &store)
{
    std::map<QString, Readable> values;
    for (const QString &key : store.keys())
        values[key] = {store.boolValue(key), store.integerValue(key), store.realValue(key), store.textValue(key)};
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = scratch().path();
    clear(folder);
    const QString path = folder + QStringLiteral("/preferences.json");
    const QByteArray original(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    }

    std::map<QString, Readable> before;
    {
        UserDefaults store(path);
        before = readAll(store);
        const QStringList setAside = QDir(folder).entryList({QStringLiteral("preferences.json.corrupt-*")});
        if (!setAside.isEmpty()) {
            FUZZ_CHECK(setAside.size() == 1);
            FUZZ_CHECK(read(folder + QLatin1Char('/') + setAside.front()) == original);
            FUZZ_CHECK(before.empty());
            return 0;
        }
        // A change of a key the file cannot hold already makes the store write the whole file.
        store.setText(QStringLiteral("fuzz.touched"), QStringLiteral("yes"));
    }

    UserDefaults reloaded(path);
    FUZZ_CHECK(QDir(folder).entryList({QStringLiteral("preferences.json.corrupt-*")}).isEmpty());
    std::map<QString, Readable> after = readAll(reloaded);
    if (!before.contains(QStringLiteral("fuzz.touched")))
        after.erase(QStringLiteral("fuzz.touched"));
    else
        before.erase(QStringLiteral("fuzz.touched")), after.erase(QStringLiteral("fuzz.touched"));
    FUZZ_CHECK(before == after);
    return 0;
}
