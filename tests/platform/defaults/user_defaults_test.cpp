#include "platform/defaults/app_storage.h"
#include "platform/defaults/user_defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::defaults {
namespace {

// Signals and queued calls need an application object; one for the whole test program.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "defaults_tests";
        static char *argv[] = {name, nullptr};
        m_application = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_application;
};
[[maybe_unused]] ::testing::Environment *const coreApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

using test::loggedLinesOf;

class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("preferences.json")); }
    QStringList folderEntries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_folder;
};

TEST_F(UserDefaultsTest, TypedValuesSurviveReopening)
{
    {
        UserDefaults store(path());
        store.setBool(QStringLiteral("flag"), false);
        store.setInteger(QStringLiteral("largest"), std::numeric_limits<std::int64_t>::max());
        store.setInteger(QStringLiteral("negative"), -42);
        store.setReal(QStringLiteral("width"), 600.0);
        store.setReal(QStringLiteral("fraction"), 0.1);
        store.setText(QStringLiteral("text"), QStringLiteral("zh_CN \u4E2D\u6587 \"quoted\""));
    }
    const UserDefaults reopened(path());
    EXPECT_EQ(reopened.persistence(), Persistence::onDisk);
    EXPECT_EQ(reopened.boolValue(QStringLiteral("flag")), false);
    EXPECT_TRUE(reopened.contains(QStringLiteral("flag")));
    EXPECT_EQ(reopened.integerValue(QStringLiteral("largest")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reopened.integerValue(QStringLiteral("negative")), -42);
    EXPECT_EQ(reopened.realValue(QStringLiteral("width")), 600.0);
    EXPECT_EQ(reopened.realValue(QStringLiteral("fraction")), 0.1);
    EXPECT_EQ(reopened.textValue(QStringLiteral("text")), QStringLiteral("zh_CN \u4E2D\u6587 \"quoted\""));
    EXPECT_EQ(reopened.keys().size(), 6);
}

// U+FEFF is an ordinary character inside a key or a text, wherever it stands. A JSON reader may
// take a raw one at the start of a string for a byte-order mark and drop it, so keys would merge
// and texts lose their first character unless the file keeps it in a form no reader drops.
TEST_F(UserDefaultsTest, ByteOrderMarkCharactersInKeysAndTextsSurviveReopening)
{
    const QChar mark(0xFEFF);
    struct Row {
        const char *name;
        QString key;
        Value value;
    };
    const Row rows[] = {
        {"a key that is only the mark", QString(mark), Value{std::int64_t{0}}},
        {"a key that starts with the mark", mark + QStringLiteral("width"), Value{1.5}},
        {"a text that starts with the mark", QStringLiteral("k"), Value{mark + QStringLiteral("x")}},
        {"a text that is only the mark", QStringLiteral("only"), Value{QString(mark)}},
        {"the mark inside and at the end", QStringLiteral("a") + mark, Value{QStringLiteral("b") + mark + mark}},
        {"the empty key beside them", QString(), Value{QStringLiteral("empty")}},
    };
    {
        UserDefaults store(path());
        for (const Row &row : rows) {
            store.setObject(row.key, row.value);
        }
    }
    const UserDefaults reopened(path());
    EXPECT_EQ(reopened.keys().size(), static_cast<qsizetype>(std::size(rows)));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(reopened.object(row.key), row.value);
    }
}

TEST_F(UserDefaultsTest, AnEscapedByteOrderMarkKeyInTheFileSurvivesASave)
{
    writeFile(path(), QByteArrayLiteral("{\"\\ufeff\": 0, \"\": 1}"));
    {
        UserDefaults store(path());
        ASSERT_EQ(store.integerValue(QString(QChar(0xFEFF))), 0);
        store.setBool(QStringLiteral("hasHapticFeedback"), true);
    }
    const UserDefaults reopened(path());
    EXPECT_EQ(reopened.integerValue(QString(QChar(0xFEFF))), 0);
    EXPECT_EQ(reopened.integerValue(QString()), 1);
    EXPECT_EQ(reopened.keys().size(), 3);
}

// Qt's reader drops a raw U+FEFF at the start of a key after it has merged duplicate keys, so
// "es" and a raw-marked "es" arrive as one key twice. The store must hold it once, and read the
// same before and after a save, whichever of the two values it keeps.
TEST_F(UserDefaultsTest, AKeyThatArrivesTwiceReadsTheSameAfterASave)
{
    struct Row {
        const char *name;
        QByteArray file;
    };
    const Row rows[] = {
        {"an odd value, then a text", QByteArrayLiteral("{\"es\": [], \"\xEF\xBB\xBF"
                                                        "es\": \"\"}")},
        {"a text, then an odd value", QByteArrayLiteral("{\"es\": \"\", \"\xEF\xBB\xBF"
                                                        "es\": []}")},
        {"two numbers", QByteArrayLiteral("{\"es\": 1, \"\xEF\xBB\xBF"
                                          "es\": 2}")},
        {"two odd values", QByteArrayLiteral("{\"es\": null, \"\xEF\xBB\xBF"
                                             "es\": {\"c\": 2}}")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(path(), row.file);
        std::optional<Value> before;
        {
            UserDefaults store(path());
            EXPECT_EQ(store.keys(), QStringList{QStringLiteral("es")});
            before = store.object(QStringLiteral("es"));
            store.setBool(QStringLiteral("touched"), true);
        }
        const UserDefaults reopened(path());
        EXPECT_EQ(reopened.object(QStringLiteral("es")), before);
        EXPECT_EQ(reopened.keys().size(), 2);
    }
}

TEST_F(UserDefaultsTest, TypedReadsOfOtherFormsGiveNoValue)
{
    UserDefaults store(path());
    store.setText(QStringLiteral("text"), QStringLiteral("true"));
    store.setReal(QStringLiteral("fraction"), 2.5);
    store.setInteger(QStringLiteral("whole"), 7);

    struct Row {
        const char *key;
        std::optional<bool> boolean;
        std::optional<std::int64_t> integer;
        std::optional<double> real;
    };
    const Row rows[] = {
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"text", std::nullopt, std::nullopt, std::nullopt},
        {"fraction", std::nullopt, std::nullopt, 2.5},  // a real with a fraction is no integer
        {"whole", std::nullopt, 7, 7.0},  // an integer reads as a real too
    };
    for (const Row &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store.boolValue(key), row.boolean);
        EXPECT_FALSE(store.boolForKey(key));
        EXPECT_EQ(store.integerValue(key), row.integer);
        EXPECT_EQ(store.realValue(key), row.real);
    }
    EXPECT_EQ(store.object(QStringLiteral("absent")), std::nullopt);
}

TEST_F(UserDefaultsTest, ReadingThroughBindingsNeverWrites)
{
    UserDefaults store(path());
    const AppStorage<bool> haptics(store, QStringLiteral("hasHapticFeedback"), true);
    const AppStorage<double> width(store, QStringLiteral("itemWidth"), 600.0);
    const AppStorage<QString> text(store, QStringLiteral("name"), QStringLiteral("fallback"));

    EXPECT_TRUE(haptics.value());
    EXPECT_EQ(width.value(), 600.0);
    EXPECT_EQ(text.value(), QStringLiteral("fallback"));
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(UserDefaultsTest, AStoredValueOfAnotherFormReadsAsTheDefault)
{
    UserDefaults store(path());
    store.setText(QStringLiteral("flag"), QStringLiteral("yes"));
    store.setReal(QStringLiteral("count"), 2.5);
    store.setInteger(QStringLiteral("big"), std::int64_t{1} << 40);

    EXPECT_TRUE((AppStorage<bool>(store, QStringLiteral("flag"), true).value()));
    EXPECT_EQ((AppStorage<std::int64_t>(store, QStringLiteral("count"), 9).value()), 9);
    EXPECT_EQ((AppStorage<int>(store, QStringLiteral("big"), 9).value()), 9);  // out of int's range
    EXPECT_EQ((AppStorage<QString>(store, QStringLiteral("count"), QStringLiteral("d")).value()), QStringLiteral("d"));
    // Reading the mismatch did not replace it.
    EXPECT_EQ(store.textValue(QStringLiteral("flag")), QStringLiteral("yes"));
}

TEST_F(UserDefaultsTest, AWriteThroughOneBindingIsSeenByEveryOtherAtOnce)
{
    UserDefaults store(path());
    const AppStorage<double> slider(store, QStringLiteral("itemWidth"), 600.0);
    const AppStorage<double> grid(store, QStringLiteral("itemWidth"), 600.0);
    const AppStorage<double> otherKey(store, QStringLiteral("somethingElse"), 1.0);

    QObject context;
    std::vector<double> gridSaw;
    int otherKeyCalls = 0;
    grid.onChange(&context, [&](const double &value) { gridSaw.push_back(value); });
    otherKey.onChange(&context, [&](const double &) { ++otherKeyCalls; });

    slider.set(320.0);
    EXPECT_EQ(grid.value(), 320.0);
    EXPECT_EQ(gridSaw, (std::vector<double>{320.0}));  // synchronously, no event loop turn needed

    slider.set(320.0);  // the same value again: nothing changes, nobody is told
    store.remove(QStringLiteral("itemWidth"));
    EXPECT_EQ(grid.value(), 600.0);
    EXPECT_EQ(gridSaw, (std::vector<double>{320.0, 600.0}));
    EXPECT_EQ(otherKeyCalls, 0);
}

TEST_F(UserDefaultsTest, ANotificationEndsWithItsContext)
{
    UserDefaults store(path());
    const AppStorage<bool> binding(store, QStringLiteral("onlyShowLikes"), false);
    int calls = 0;
    {
        QObject context;
        binding.onChange(&context, [&](const bool &) { ++calls; });
        binding.set(true);
    }
    binding.set(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(UserDefaultsTest, ANonFiniteRealIsRefusedAndTheOldValueStays)
{
    UserDefaults store(path());
    store.setReal(QStringLiteral("itemWidth"), 300.0);
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const QStringList lines = loggedLinesOf([&] { store.setReal(QStringLiteral("itemWidth"), bad); });
        EXPECT_EQ(lines.size(), 1);
    }
    EXPECT_EQ(store.realValue(QStringLiteral("itemWidth")), 300.0);
    store.synchronize();
    EXPECT_EQ(UserDefaults(path()).realValue(QStringLiteral("itemWidth")), 300.0);
}

// The store's warnings belong to its own category, so a user can silence or select them
// (QT_LOGGING_RULES="huebloom.defaults.warning=false") without touching anyone else's.
TEST_F(UserDefaultsTest, WarningsFollowTheLoggingRulesOfTheirCategory)
{
    UserDefaults store(path());
    const auto refuse = [&] { store.setReal(QStringLiteral("itemWidth"), std::nan("")); };
    const struct {
        const char *rules;
        qsizetype lines;
    } rows[] = {
        {"", 1},
        {"huebloom.defaults.warning=false", 0},
        {"huebloom.*=false", 0},
        {"huebloom.analytics.warning=false", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.rules);
        QLoggingCategory::setFilterRules(QString::fromLatin1(row.rules));
        const QStringList lines = loggedLinesOf(refuse);
        QLoggingCategory::setFilterRules(QString());
        ASSERT_EQ(lines.size(), row.lines);
        if (row.lines == 1) {
            EXPECT_EQ(lines.front(), QStringLiteral("huebloom.defaults: refused to store nan under \"itemWidth\": "
                                                    "JSON has no form for it; the old value stays"));
        }
    }
}

TEST_F(UserDefaultsTest, AnInvalidFileIsSetAsideAndTheStoreStartsEmpty)
{
    struct Row {
        const char *name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty file", QByteArray()},
        {"truncated object", QByteArrayLiteral("{\"hasHapticFeedback\": tr")},
        {"an array, not an object", QByteArrayLiteral("[true]")},
        {"null, not an object", QByteArrayLiteral("null")},
        {"a number, not an object", QByteArrayLiteral("3")},
        {"a text, not an object", QByteArrayLiteral("\"itemWidth\"")},
        {"binary garbage", QByteArray("\x00\xff\xfe{", 4)},
        // Qt's reader refuses these as a whole, so the whole file is set aside, every key with it.
        {"a number beyond the range of a real",
         QByteArrayLiteral("{\"itemWidth\": 1e400, \"selectedTheme\": \"dark\"}")},
        {"nesting deeper than 1024", "{\"deep\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + ", \"a\": 1}"},
    };
    const QRegularExpression asideName(QStringLiteral(R"(^preferences\.json\.corrupt-\d{8}T\d{6}$)"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        writeFile(file, row.bytes);

        std::unique_ptr<UserDefaults> store;
        const QStringList lines = loggedLinesOf([&] { store = std::make_unique<UserDefaults>(file); });

        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("huebloom.defaults: the preferences file ")))
            << lines.front().toStdString();
        EXPECT_TRUE(lines.front().contains(QStringLiteral("not a valid store")));
        EXPECT_FALSE(lines.front().contains(QLatin1Char('\n')));
        EXPECT_TRUE(store->keys().isEmpty());
        EXPECT_EQ(store->persistence(), Persistence::onDisk);
        const QStringList entries = QDir(folder.path()).entryList(QDir::Files);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(asideName.match(entries.front()).hasMatch()) << entries.front().toStdString();
        EXPECT_EQ(readFile(folder.filePath(entries.front())), row.bytes);

        // The fresh store saves normally and leaves the set-aside file alone.
        store->setBool(QStringLiteral("hasHapticFeedback"), true);
        store->synchronize();
        EXPECT_EQ(UserDefaults(file).boolValue(QStringLiteral("hasHapticFeedback")), true);
        EXPECT_EQ(readFile(folder.filePath(entries.front())), row.bytes);
    }
}

// A file that is a JSON object but holds values the store cannot type keeps everything else: the
// odd keys read as absent and go back into the file as they were found.
TEST_F(UserDefaultsTest, ValuesTheStoreCannotTypeCostNothingElse)
{
    // Stored beside every odd value; each must read back the same after a save and a reopening.
    const QByteArray readableMembers =
        QByteArrayLiteral(R"("hasHapticFeedback": false, "itemWidth": 420.5, "count": 7, "selectedTheme": "dark",)"
                          R"( "name": "\u4E2D\u6587", "webgradientsLikes": "[5,2,9]")");
    const auto expectReadable = [](const UserDefaults &store) {
        EXPECT_EQ(store.boolValue(QStringLiteral("hasHapticFeedback")), false);
        EXPECT_EQ(store.realValue(QStringLiteral("itemWidth")), 420.5);
        EXPECT_EQ(store.integerValue(QStringLiteral("count")), 7);
        EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
        EXPECT_EQ(store.textValue(QStringLiteral("name")), QStringLiteral("\u4E2D\u6587"));
        EXPECT_EQ(store.textValue(QStringLiteral("webgradientsLikes")), QStringLiteral("[5,2,9]"));
    };
    struct Row {
        const char *name;
        QByteArray oddMembers;  // JSON members whose values the store cannot type
    };
    const Row rows[] = {
        {"null under a key the app reads", R"("selectedLocale": null)"},
        {"null under an unknown key", R"("fromANewerVersion": null)"},
        {"a nested object", R"("window": {"width": 800, "title": "\uFEFFmain", "flags": [true, null]})"},
        {"an empty object and an empty array", R"("a": {}, "b": [])"},
        {"an array under a key the app reads", R"("uigradientsLikes": [3, 1])"},
        {"several at once", R"("selectedLocale": null, "deep": [[[{"x": "y"}]]])"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        writeFile(file, "{" + row.oddMembers + ", " + readableMembers + "}");
        const QJsonObject odd = QJsonDocument::fromJson("{" + row.oddMembers + "}").object();
        ASSERT_FALSE(odd.isEmpty());

        {
            std::unique_ptr<UserDefaults> store;
            const QStringList lines = loggedLinesOf([&] { store = std::make_unique<UserDefaults>(file); });
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            expectReadable(*store);
            for (const QString &key : odd.keys()) {
                EXPECT_TRUE(store->contains(key)) << key.toStdString();
                EXPECT_TRUE(store->keys().contains(key)) << key.toStdString();
                EXPECT_EQ(store->object(key), std::nullopt) << key.toStdString();
                EXPECT_EQ((AppStorage<QString>(*store, key, QStringLiteral("default")).value()),
                          QStringLiteral("default"));
            }
            store->setText(QStringLiteral("selectedGradient"), QStringLiteral("uigradients"));  // a save
        }

        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")});
        const UserDefaults reopened(file);
        expectReadable(reopened);
        EXPECT_EQ(reopened.textValue(QStringLiteral("selectedGradient")), QStringLiteral("uigradients"));
        const QJsonObject saved = QJsonDocument::fromJson(readFile(file)).object();
        for (const QString &key : odd.keys()) {
            EXPECT_EQ(saved.value(key), odd.value(key)) << key.toStdString();
        }
    }
}

TEST_F(UserDefaultsTest, AnOddValueGivesWayToTheFirstWriteOrRemoval)
{
    writeFile(path(), QByteArrayLiteral(R"({"selectedLocale": null, "window": {"width": 800}})"));
    {
        UserDefaults store(path());
        store.setText(QStringLiteral("selectedLocale"), QStringLiteral("zh_CN"));
        store.remove(QStringLiteral("window"));
        EXPECT_EQ(store.keys(), QStringList{QStringLiteral("selectedLocale")});
    }
    const UserDefaults reopened(path());
    EXPECT_EQ(reopened.textValue(QStringLiteral("selectedLocale")), QStringLiteral("zh_CN"));
    EXPECT_EQ(reopened.keys(), QStringList{QStringLiteral("selectedLocale")});
}

TEST_F(UserDefaultsTest, NumbersOneAndZeroReadAsBooleans)
{
    writeFile(path(),
              QByteArrayLiteral(R"({"one": 1, "zero": 0, "realOne": 1.0, "two": 2, "half": 0.5, "minusOne": -1})"));
    UserDefaults store(path());
    const struct {
        const char *key;
        std::optional<bool> boolean;
    } rows[] = {
        {"one", true},         {"zero", false},        {"realOne", true},
        {"two", std::nullopt}, {"half", std::nullopt}, {"minusOne", std::nullopt},
    };
    for (const auto &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store.boolValue(key), row.boolean);
        EXPECT_EQ(store.boolForKey(key), row.boolean.value_or(false));
        EXPECT_EQ((AppStorage<bool>(store, key, true).value()), row.boolean.value_or(true));
    }
    // Reading is not converting: the stored number stays a number.
    EXPECT_EQ(store.integerValue(QStringLiteral("one")), 1);
}

TEST_F(UserDefaultsTest, TwoBadFilesInOneSecondKeepBothSetAsideCopies)
{
    writeFile(path(), QByteArrayLiteral("first"));
    loggedLinesOf([&] { UserDefaults store(path()); });
    writeFile(path(), QByteArrayLiteral("second"));
    loggedLinesOf([&] { UserDefaults store(path()); });

    QStringList contents;
    for (const QString &entry : folderEntries()) {
        contents.append(QString::fromLatin1(readFile(m_folder.filePath(entry))));
    }
    contents.sort();
    // Whether or not the clock ticked between the two, neither copy overwrote the other.
    EXPECT_EQ(contents, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// A crash between any two steps of a save must leave a file that opens as a valid store holding
// either the old state or the new one.
TEST_F(UserDefaultsTest, AWriterStoppedAtAnyStepLeavesTheOldOrTheNewFile)
{
    const WriteStep steps[] = {WriteStep::createTemporary, WriteStep::writeHead,     WriteStep::writeTail,
                               WriteStep::syncFile,        WriteStep::replaceTarget, WriteStep::syncFolder};
    for (const WriteStep stopAt : steps) {
        SCOPED_TRACE(static_cast<int>(stopAt));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        {
            UserDefaults store(file);
            store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
            store.setText(QStringLiteral("filler"), QString(4096, QLatin1Char('x')));  // a head and a tail
            store.synchronize();

            std::vector<WriteStep> reached;
            store.setWriteStepHook([&](WriteStep step) {
                reached.push_back(step);
                return step == stopAt ? StepDecision::stop : StepDecision::proceed;
            });
            const QStringList lines = loggedLinesOf([&] {
                store.setText(QStringLiteral("selectedTheme"), QStringLiteral("light"));
                store.synchronize();
            });
            EXPECT_TRUE(lines.isEmpty());  // a crash has nobody left to warn
            EXPECT_EQ(reached.back(), stopAt);
            EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("light"));
        }

        std::unique_ptr<UserDefaults> reopened;
        const QStringList lines = loggedLinesOf([&] { reopened = std::make_unique<UserDefaults>(file); });
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        const QString expected = stopAt == WriteStep::syncFolder ? QStringLiteral("light") : QStringLiteral("dark");
        EXPECT_EQ(reopened->textValue(QStringLiteral("selectedTheme")), expected);
        EXPECT_EQ(reopened->textValue(QStringLiteral("filler"))->size(), 4096);

        // Whatever the crash left behind does not get in the way of the next save.
        reopened->setText(QStringLiteral("selectedTheme"), QStringLiteral("system"));
        reopened->synchronize();
        EXPECT_EQ(UserDefaults(file).textValue(QStringLiteral("selectedTheme")), QStringLiteral("system"));
    }
}

TEST_F(UserDefaultsTest, AFirstSaveStoppedAtAnyStepLeavesNoFileOrTheNewOne)
{
    for (const WriteStep stopAt : {WriteStep::writeHead, WriteStep::writeTail, WriteStep::replaceTarget}) {
        SCOPED_TRACE(static_cast<int>(stopAt));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        {
            UserDefaults store(file);
            store.setWriteStepHook(
                [&](WriteStep step) { return step == stopAt ? StepDecision::stop : StepDecision::proceed; });
            store.setBool(QStringLiteral("hasHapticFeedback"), true);
        }
        EXPECT_FALSE(QFile::exists(file));
        const QStringList lines = loggedLinesOf([&] { EXPECT_TRUE(UserDefaults(file).keys().isEmpty()); });
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST_F(UserDefaultsTest, AnUnwritableFolderKeepsValuesInMemoryAndWarnsOnce)
{
    // A regular file where the folder should be: no save can succeed, even for root.
    writeFile(m_folder.filePath(QStringLiteral("config")), QByteArrayLiteral("not a folder"));
    const QString file = m_folder.filePath(QStringLiteral("config/Huebloom/preferences.json"));

    UserDefaults store(file);
    const QStringList lines = loggedLinesOf([&] {
        store.setBool(QStringLiteral("hasHapticFeedback"), false);
        store.setReal(QStringLiteral("itemWidth"), 250.0);
        store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
        store.synchronize();
    });
    EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(store.persistence(), Persistence::memoryOnly);
    EXPECT_EQ(store.boolValue(QStringLiteral("hasHapticFeedback")), false);
    EXPECT_EQ(store.realValue(QStringLiteral("itemWidth")), 250.0);
    EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
}

// A save that fails at any step keeps the values in memory, warns once, and leaves the file and the
// folder as they were.
TEST_F(UserDefaultsTest, AFailedSaveLosesNothingAlreadyOnDisk)
{
    const WriteStep steps[] = {WriteStep::createTemporary, WriteStep::writeHead, WriteStep::writeTail,
                               WriteStep::syncFile, WriteStep::replaceTarget};
    for (const WriteStep failAt : steps) {
        SCOPED_TRACE(static_cast<int>(failAt));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        {
            UserDefaults store(file);
            store.setBool(QStringLiteral("hasHapticFeedback"), false);
        }
        const QByteArray before = readFile(file);

        UserDefaults store(file);
        store.setWriteStepHook(
            [&](WriteStep step) { return step == failAt ? StepDecision::fail : StepDecision::proceed; });
        const QStringList lines = loggedLinesOf([&] {
            store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
            store.synchronize();
            store.setText(QStringLiteral("selectedLocale"), QStringLiteral("en"));
            store.synchronize();
        });
        EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(store.persistence(), Persistence::memoryOnly);
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("preferences.json")});
        EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));

        // Once saving works again the store is back on disk, with everything.
        store.setWriteStepHook(nullptr);
        store.setReal(QStringLiteral("itemWidth"), 500.0);
        store.synchronize();
        EXPECT_EQ(store.persistence(), Persistence::onDisk);
        const UserDefaults reopened(file);
        EXPECT_EQ(reopened.boolValue(QStringLiteral("hasHapticFeedback")), false);
        EXPECT_EQ(reopened.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
        EXPECT_EQ(reopened.textValue(QStringLiteral("selectedLocale")), QStringLiteral("en"));
    }
}

// Opens the store; should opening block on a FIFO, a watchdog gives the FIFO a writer after a while
// so that the open goes on, and the test fails instead of hanging.
std::unique_ptr<UserDefaults> openWithoutHanging(const QString &file, QStringList *lines)
{
    std::promise<void> opened;
    std::shared_future<void> done = opened.get_future().share();
    std::atomic<bool> hung{false};
    std::thread watchdog([&, done] {
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            hung = true;
            const int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
    std::unique_ptr<UserDefaults> store;
    *lines = loggedLinesOf([&] { store = std::make_unique<UserDefaults>(file); });
    opened.set_value();
    watchdog.join();
    EXPECT_FALSE(hung) << "opening the store blocked";
    return store;
}

// Only a file that is really absent may be created. Anything that cannot be read, or of which the
// store cannot even tell whether it is there, is left as it is: settings live in memory, one
// warning says so, and no save ever replaces it.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadOrCheckedIsLeftUntouched)
{
    struct Row {
        const char *name;
        std::function<void(const QString &file)> make;
    };
    const Row rows[] = {
        // A folder where the file should be cannot be read as a file, even by root.
        {"a folder", [](const QString &file) { ASSERT_TRUE(QDir().mkpath(file)); }},
        {"a loop of links",
         [](const QString &file) {
             ASSERT_TRUE(QFile::link(QStringLiteral("loop"), file));
             ASSERT_TRUE(QFile::link(QStringLiteral("preferences.json"),
                                     QFileInfo(file).dir().filePath(QStringLiteral("loop"))));
         }},
        {"a FIFO", [](const QString &file) { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        row.make(file);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &before), 0);
        const QStringList entriesBefore = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        QStringList lines;
        std::unique_ptr<UserDefaults> store = openWithoutHanging(file, &lines);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(store->persistence(), Persistence::memoryOnly);
        const QStringList linesOfWrites = loggedLinesOf([&] {
            store->setBool(QStringLiteral("hasHapticFeedback"), true);
            store->synchronize();
        });
        EXPECT_TRUE(linesOfWrites.isEmpty());
        EXPECT_TRUE(store->boolForKey(QStringLiteral("hasHapticFeedback")));
        store.reset();

        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entriesBefore);
    }
}

// A kill in the middle of a save leaves its temporary file; the next start removes it when the
// process that wrote it has ended, and leaves those of running processes alone.
TEST_F(UserDefaultsTest, TemporariesOfEndedProcessesAreRemovedAtStart)
{
    {
        UserDefaults store(path());
        store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
    }
    const QString prefix = path() + QStringLiteral(".saving-");
    // No process has a number this large; the running test program does.
    const QString ended = prefix + QStringLiteral("2147483646");
    const QString endedNewer = prefix + QStringLiteral("2147483646-5-1");
    const QString running = prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-9-9");
    for (const QString &name : {ended, endedNewer, running}) {
        writeFile(name, QByteArrayLiteral("{\"selectedTheme\": \"li"));
    }
    UserDefaults store(path());
    store.synchronize();
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("preferences.json"), QFileInfo(running).fileName()}));
    EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
}

// A link planted where a temporary file might be made never redirects a save.
TEST_F(UserDefaultsTest, ALinkAtATemporaryNameRedirectsNothing)
{
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere, QByteArrayLiteral("not yours"));
    // A link at a temporary's name for this process, as someone who knows the naming might plant.
    const QString planted = path() + QStringLiteral(".saving-") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::link(elsewhere, planted));
    {
        UserDefaults store(path());
        store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
    }
    EXPECT_EQ(readFile(elsewhere), QByteArrayLiteral("not yours"));
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(UserDefaults(path()).textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
}

// A preferences file kept elsewhere (dotfiles) and linked into place: saves go through the link to
// the file it names, in that file's folder, and the link stays.
TEST_F(UserDefaultsTest, ALinkedFileIsWrittenThroughItsLink)
{
    const QString dotfiles = m_folder.filePath(QStringLiteral("dotfiles"));
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    const QString real = dotfiles + QStringLiteral("/huebloom.json");
    writeFile(real, QByteArrayLiteral(R"({"webgradientsLikes": "[5,2,9]", "fromElsewhere": 1})"));
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/huebloom.json"), path()));
    {
        UserDefaults store(path());
        EXPECT_EQ(store.textValue(QStringLiteral("webgradientsLikes")), QStringLiteral("[5,2,9]"));
        store.setText(QStringLiteral("selectedTheme"), QStringLiteral("dark"));
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("preferences.json")});
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("huebloom.json")});
    const UserDefaults reopened(real);
    EXPECT_EQ(reopened.textValue(QStringLiteral("selectedTheme")), QStringLiteral("dark"));
    EXPECT_EQ(reopened.textValue(QStringLiteral("webgradientsLikes")), QStringLiteral("[5,2,9]"));
    EXPECT_EQ(reopened.integerValue(QStringLiteral("fromElsewhere")), 1);
}

// The file is written on the store's own thread: a change is in memory at once, reads and further
// changes never wait for a save in progress, and the changes that come meanwhile are written
// together with the latest values. The end of the store writes what is still pending.
TEST_F(UserDefaultsTest, SavesLeaveTheCallersThreadAndCoalesce)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> writerWasCaller{false};
    std::atomic<int> saves{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> releasedByWatchdog{false};
    std::thread watchdog;
    {
        UserDefaults store(path());
        store.setWriteStepHook([&, released](WriteStep step) {
            if (std::this_thread::get_id() == caller) {
                writerWasCaller = true;
            }
            if (step == WriteStep::createTemporary && ++saves == 1) {
                released.wait();  // the first save hangs on a slow disk
            }
            return StepDecision::proceed;
        });
        // Should the store save on this thread, the watchdog lets it go on, and the test fails.
        watchdog = std::thread([&] {
            if (released.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                releasedByWatchdog = true;
                release.set_value();
            }
        });
        const AppStorage<double> slider(store, QStringLiteral("itemWidth"), 600.0);
        for (int stop = 1; stop <= 10; ++stop) {
            slider.set(100.0 + stop);
            EXPECT_EQ(slider.value(), 100.0 + stop);
            EXPECT_EQ(store.realValue(QStringLiteral("itemWidth")), 100.0 + stop);
        }
        EXPECT_FALSE(releasedByWatchdog) << "a change waited for the disk";
        if (!releasedByWatchdog) {
            release.set_value();
        }
    }
    watchdog.join();
    EXPECT_FALSE(writerWasCaller);
    EXPECT_LE(saves.load(), 2);
    EXPECT_EQ(UserDefaults(path()).realValue(QStringLiteral("itemWidth")), 110.0);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("preferences.json")});
}

TEST_F(UserDefaultsTest, WritesFromManyThreadsAllArrive)
{
    UserDefaults store(path());
    constexpr int threadCount = 6;
    constexpr int writesPerThread = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&store, t] {
            const QString key = QStringLiteral("key%1").arg(t);
            for (int i = 1; i <= writesPerThread; ++i) {
                store.setInteger(key, i);
                (void)store.integerValue(QStringLiteral("key0"));
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    store.synchronize();
    const UserDefaults reopened(path());
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(reopened.integerValue(QStringLiteral("key%1").arg(t)), writesPerThread);
    }
}

TEST(UserDefaultsStandardPath, LivesInTheAppConfigFolder)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Huebloom"));
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
    EXPECT_EQ(UserDefaults::standardFilePath(), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("qttest")));  // test mode keeps us out of the real home
}

}  // namespace
}  // namespace hb::defaults
