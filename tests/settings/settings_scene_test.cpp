/*
 * Tests the settings page and the bundle version helpers. infoOf fakes an Info dictionary as a
 * lookup over a map. SettingsSceneTest builds each SettingsScene over the fixture's navigator and
 * store, with a URL opener that records every URL together with the haptic count at the moment of
 * opening, so tests can order impacts against opening and navigation. Case tables cover version
 * text, odd stored values behind the haptic switch, each row's activation, review addresses,
 * keyboard focus order and translated texts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonValue>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

#include "app_string_table.h"
#include "controls/back_button.h"
#include "controls/cell_button.h"
#include "platform/i18n/translations.h"
#include "settings/bundle_version.h"
#include "settings/settings_header.h"
#include "settings/settings_list.h"
#include "settings/settings_scene.h"
#include "settings_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/toggle/toggle.h"

namespace {

using hb::haptics::Feedback;
using hb::settings::SettingsScene;

// An Info dictionary as a table of JSON values; absent keys are undefined.
hb::settings::InfoLookup infoOf(std::map<QString, QJsonValue> values)
{
    // The map is moved into the closure, so the lookup owns it after infoOf returns. A key not in
    // the map yields Undefined, not Null.
    return [values = std::move(values)](const QString &key) {
        const auto found = values.find(key);
        return found == values.end() ? QJsonValue(QJsonValue::Undefined) : found->second;
    };
}

const QString shortKey = QStringLiteral("CFBundleShortVersionString");
const QString buildKey = QStringLiteral("CFBundleVersion");
// The key is converted from the library's constant rather than spelled out here.
const QString reviewKey = QString::fromLatin1(hb::settings::reviewURLInfoKey);

// Only string values count: a missing or non-string value becomes "--", and the result is laid out
// as short(build). For example, {shortKey: "2.1"} alone gives "2.1(--)", and an empty string still
// counts, giving "(37)".
TEST(BundleVersion, VersionTextTable)
{
    struct Case {
        const char *name;
        std::map<QString, QJsonValue> info;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"both keys", {{shortKey, "2.1"}, {buildKey, "37"}}, "2.1(37)"},
        {"no build", {{shortKey, "2.1"}}, "2.1(--)"},
        {"no short version", {{buildKey, "37"}}, "--(37)"},
        {"neither", {}, "--(--)"},
        {"a number as short version counts as missing", {{shortKey, 2.1}, {buildKey, "37"}}, "--(37)"},
        {"null and Boolean count as missing", {{shortKey, QJsonValue::Null}, {buildKey, true}}, "--(--)"},
        {"an empty text is still text", {{shortKey, ""}, {buildKey, "37"}}, "(37)"},
        {"placeholders in a value stay as written", {{shortKey, "%2"}, {buildKey, "%1"}}, "%2(%1)"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hb::settings::versionText(infoOf(row.info)), QString::fromUtf8(row.expected));
    }
    // These read the test binary's own bundle info, not a faked map.
    EXPECT_TRUE(hb::settings::shortVersionString().has_value()) << "the app's own bundle has a version";
    EXPECT_TRUE(hb::settings::bundleVersion().has_value());
    // The review address names the id the launcher entry and the AppStream data are installed under.
    EXPECT_EQ(hb::settings::mainBundleInfoValue(reviewKey).toString(),
              QStringLiteral("appstream:org.huebloom.Huebloom"));
}

class SettingsSceneTest : public hb::testing::SettingsFixture {
protected:
    // By default the scene gets a complete Info table: version 2.1, build 37, and a review
    // address.
    std::unique_ptr<SettingsScene>
    makeScene(std::map<QString, QJsonValue> info = {
                  {shortKey, "2.1"}, {buildKey, "37"}, {reviewKey, "appstream:org.huebloom.Huebloom"}})
    {
        return std::make_unique<SettingsScene>(
            navigator, *store,
            [this](const QUrl &url) {
                opened.push_back(url);
                // The haptic count is taken at the moment of opening, so a test can tell whether
                // an impact played before or after the URL was handed over.
                impactsWhenOpened.push_back(haptics.totalCount());
                return true;
            },
            infoOf(std::move(info)));
    }

    // opened and impactsWhenOpened are filled together: index i of each describes the i-th call to
    // the opener.
    std::vector<QUrl> opened;
    std::vector<std::size_t> impactsWhenOpened;
};

TEST_F(SettingsSceneTest, ShowsTheVersionAndTheStoredSwitch)
{
    {
        // The inner block destroys this scene before setHaptics runs, so only the second scene
        // sees the later writes.
        const auto scene = makeScene({{shortKey, "2.1"}});
        EXPECT_EQ(scene->versionText(), QStringLiteral("2.1(--)"));
        EXPECT_EQ(scene->versionTitleText(), QStringLiteral("App Version"));
        EXPECT_TRUE(scene->hapticToggle().isOn()) << "an absent key shows the view's default, on";
        EXPECT_FALSE(store->object(hb::app::settings::hasHapticFeedback.key).has_value()) << "reading writes nothing";
    }
    // Haptics are stored as off before makeScene, so the second scene's switch starts off.
    setHaptics(false);
    const auto scene = makeScene();
    EXPECT_FALSE(scene->hapticToggle().isOn());
    // A write from anywhere else shows at once, and is not the user's flip: no haptic.
    setHaptics(true);
    EXPECT_TRUE(scene->hapticToggle().isOn());
    EXPECT_EQ(haptics.totalCount(), 0U);
}

// A hand-edited null or text must not show the switch on while no haptic plays.
TEST_F(SettingsSceneTest, TheSwitchShowsWhatTheHapticReaderMakesOfAnOddValue)
{
    struct Case {
        const char *name;
        const char *stored;  // the JSON value under hasHapticFeedback
        bool on;
    };
    // Only true and the number 1 read as on; 0, 5, null, text and arrays all read as off.
    const Case cases[] = {
        {"true", "true", true},         {"false", "false", false},     {"the number 1", "1", true},
        {"the number 0", "0", false},   {"null", "null", false},       {"a text", "\"yes\"", false},
        {"another number", "5", false}, {"an array", "[true]", false},
    };
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The old store is released before the file is rewritten, and a new store is opened on
        // that file, so each case reads only its own hand-written value.
        store.reset();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(R"({"hasHapticFeedback": )") + row.stored + "}");
        file.close();
        store = std::make_unique<hb::defaults::UserDefaults>(path);
        haptics.clear();

        const auto scene = makeScene();
        showActive(*scene);
        EXPECT_EQ(scene->hapticToggle().isOn(), row.on);
        // The reader at work: a row plays its two impacts only when haptics are on.
        QTest::mouseClick(&scene->languageRow(), Qt::LeftButton);
        EXPECT_EQ(haptics.totalCount(), row.on ? 2U : 0U);
    }
}

// What one activation of each row does: where the navigator ends up, what is opened, and how many
// light impacts play, with haptics on and off.
TEST_F(SettingsSceneTest, RowsNavigateOpenAndPlayHaptics)
{
    using Activate = std::function<void(SettingsScene &)>;
    const Activate tapReview = [](SettingsScene &s) { QTest::mouseClick(&s.reviewRow(), Qt::LeftButton); };
    struct Case {
        const char *name;
        Activate activate;
        bool hapticsBefore;
        const char *expectedPath;
        std::size_t expectedImpacts;
        std::size_t expectedOpened;
    };
    // Rows that navigate or open play 2 impacts with haptics on and 0 with them off. Switching
    // haptics on plays 1 and switching them off plays none, so the impact follows the new setting.
    // Back plays 1.
    const std::vector<Case> cases = {
        {"review", tapReview, true, "/settings/index", 2, 1},
        {"review, haptics off", tapReview, false, "/settings/index", 0, 1},
        {"open source", [](SettingsScene &s) { QTest::mouseClick(&s.openSourceRow(), Qt::LeftButton); }, true,
         "/settings/openSource", 2, 0},
        {"language", [](SettingsScene &s) { QTest::mouseClick(&s.languageRow(), Qt::LeftButton); }, true,
         "/settings/changeLanguage", 2, 0},
        {"appearance", [](SettingsScene &s) { QTest::mouseClick(&s.appearanceRow(), Qt::LeftButton); }, true,
         "/settings/changeAppearance", 2, 0},
        {"appearance, haptics off", [](SettingsScene &s) { QTest::mouseClick(&s.appearanceRow(), Qt::LeftButton); },
         false, "/settings/changeAppearance", 0, 0},
        {"switch haptics on", [](SettingsScene &s) { s.hapticToggle().click(); }, false, "/settings/index", 1, 0},
        {"switch haptics off", [](SettingsScene &s) { s.hapticToggle().click(); }, true, "/settings/index", 0, 0},
        {"back", [](SettingsScene &s) { QTest::mouseClick(&s.header().backButton(), Qt::LeftButton); }, true,
         "/webgradients", 1, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each case starts with /webgradients beneath /settings/index, so back has that page to
        // land on.
        navigator.navigate(QStringLiteral("/webgradients"), hb::router::HistoryMode::replace);
        navigator.navigate(QStringLiteral("/settings/index"));
        setHaptics(row.hapticsBefore);
        opened.clear();
        impactsWhenOpened.clear();
        haptics.clear();
        const auto scene = makeScene();
        const qsizetype historyBefore = navigator.history().size();
        std::vector<std::size_t> impactsWhenNavigated;
        // Passing the scene as the context ties the connection to the scene's lifetime, so it is
        // dropped when the scene is destroyed at the end of each pass.
        QObject::connect(&navigator, &hb::router::Navigator::pathChanged, scene.get(),
                         [&] { impactsWhenNavigated.push_back(haptics.totalCount()); });
        showActive(*scene);

        row.activate(*scene);
        EXPECT_EQ(navigator.currentPath().toStdString(), row.expectedPath);
        EXPECT_EQ(haptics.count(Feedback::lightImpact), row.expectedImpacts);
        EXPECT_EQ(haptics.totalCount(), row.expectedImpacts);
        ASSERT_EQ(opened.size(), row.expectedOpened);
        if (row.expectedOpened == 1) {
            EXPECT_EQ(opened[0], QUrl(QStringLiteral("appstream:org.huebloom.Huebloom")));
            // For review, one impact plays before the opener is called and the second after it, so
            // the count seen at opening is 1 with haptics on.
            EXPECT_EQ(impactsWhenOpened[0], row.hapticsBefore ? 1U : 0U) << "one impact before the page is asked for";
        }
        // This block covers only the rows that leave the index other than back; rfind(prefix, 0)
        // == 0 is a prefix test.
        if (QString::fromUtf8(row.expectedPath) != QStringLiteral("/settings/index") &&
            std::string(row.name).rfind("back", 0) != 0) {
            ASSERT_EQ(impactsWhenNavigated.size(), 1U);
            EXPECT_EQ(impactsWhenNavigated[0], 0U) << "both impacts come after the navigation request";
            EXPECT_EQ(navigator.history().size(), historyBefore + 1) << "a new history entry, so back returns here";
        }
        // Only the cases whose name starts with "switch" flip the stored value; every other row
        // must leave it as it was before.
        EXPECT_EQ(store->boolForKey(hb::app::settings::hasHapticFeedback.key),
                  std::string(row.name).rfind("switch", 0) == 0 ? !row.hapticsBefore : row.hapticsBefore);
    }
}

// The review address is the bundle's: when it is missing or no address, nothing is opened, and the
// row still plays its haptics as any tap does.
TEST_F(SettingsSceneTest, ReviewWithoutAUsableAddressOpensNothing)
{
    setHaptics(true);
    // The cases are: no key, a number, an empty string, and a string with spaces. None of them is
    // opened as an address.
    const std::vector<std::map<QString, QJsonValue>> infos = {
        {},
        {{reviewKey, 7}},
        {{reviewKey, ""}},
        {{reviewKey, "not an address with spaces"}},
    };
    for (const auto &info : infos) {
        haptics.clear();
        const auto scene = makeScene(info);
        QTest::mouseClick(&scene->reviewRow(), Qt::LeftButton);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(haptics.totalCount(), 2U);
        // Failing to open also leaves the navigator on the index.
        EXPECT_EQ(navigator.currentPath(), QStringLiteral("/settings/index"));
    }
}

// The software centre finds the app by its AppStream id, which is case-sensitive: the address the
// review row hands over, in the bytes the desktop receives, names the id of the AppStream data the
// app installs, with its case.
TEST_F(SettingsSceneTest, TheReviewAddressNamesTheAppStreamIdWithItsCase)
{
    // The metainfo path comes from a compile-time macro.
    QFile metainfo(QStringLiteral(HUEBLOOM_METAINFO_FILE));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly)) << HUEBLOOM_METAINFO_FILE;
    // The first <id> element is taken, capturing its text up to the next '<'.
    const QRegularExpressionMatch idElement =
        QRegularExpression(QStringLiteral("<id>([^<]+)</id>")).match(QString::fromUtf8(metainfo.readAll()));
    ASSERT_TRUE(idElement.hasMatch());
    const QString id = idElement.captured(1);
    // With an all-lowercase id, a lowercasing step along the way would go unnoticed, so the test
    // needs capitals to mean anything.
    ASSERT_NE(id, id.toLower()) << "an id with capitals shows whether the case survives";

    // The shipped bundle value is fed through the fake lookup, so the address under test is the
    // one the app really carries.
    const auto scene = makeScene({{reviewKey, hb::settings::mainBundleInfoValue(reviewKey)}});
    QTest::mouseClick(&scene->reviewRow(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("appstream"));
    // toEncoded checks the bytes and toString the decoded form; both must keep the id's capitals.
    EXPECT_EQ(opened[0].toEncoded(), QByteArray("appstream:") + id.toUtf8());
    EXPECT_EQ(opened[0].toString(), QStringLiteral("appstream:") + id);
}

// As on any desktop settings page: Tab and the arrows walk the rows, Enter and Space use them,
// Ctrl+B goes back.
TEST_F(SettingsSceneTest, KeyboardReachesAndUsesEveryRow)
{
    setHaptics(true);
    const auto scene = makeScene();
    showActive(*scene);
    auto focused = [] { return QApplication::focusWidget(); };

    // Focus starts on the back button: Tab moves to review and then to open source, and Down then
    // crosses into the next section.
    scene->header().backButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), &scene->reviewRow());
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), &scene->openSourceRow());
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), &scene->languageRow()) << "Down crosses into the next section";
    QTest::keyClick(focused(), Qt::Key_Down);
    // The two Downs go from language to appearance, and from appearance to the toggle.
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), &scene->hapticToggle());
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), &scene->hapticToggle()) << "the last row keeps the focus";
    // Space and then Return each flip the toggle, off and then back on, so the scene is left with
    // haptics on for the taps below.
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_FALSE(store->boolForKey(hb::app::settings::hasHapticFeedback.key));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(store->boolForKey(hb::app::settings::hasHapticFeedback.key));
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), &scene->appearanceRow());
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), &scene->languageRow());

    haptics.clear();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/settings/changeLanguage"));
    EXPECT_EQ(haptics.totalCount(), 2U) << "Enter is a tap";
    QTest::keyClick(focused(), Qt::Key_Space);
    // Space repeats the navigation to the path already shown, which adds no entry, so the history
    // size stays at 3.
    EXPECT_EQ(navigator.history().size(), 3) << "Space on the same row goes to the same path: no new entry";

    // Ctrl+B is sent to the scene itself, not to the focused row.
    QTest::keyClick(scene.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/settings/index"));
}

TEST_F(SettingsSceneTest, EveryTextFollowsTheLanguage)
{
    hb::i18n::Translations translations(hb::test::appStringTables());
    const auto scene = makeScene();
    scene->show();
    // The lambda gathers the texts in the same order as the english and Chinese lists below.
    auto texts = [&scene] {
        return QStringList{scene->header().titleText(),      scene->versionTitleText(),
                           scene->reviewRow().titleText(),   scene->openSourceRow().titleText(),
                           scene->languageRow().titleText(), scene->appearanceRow().titleText(),
                           scene->hapticToggle().titleText()};
    };
    const QStringList english = {"Settings", "App Version", "Review on App Store", "Open Source",
                                 "Language", "Appearance",  "Haptic Feedback"};
    EXPECT_EQ(texts(), english);
    translations.apply(QStringLiteral("zh_CN"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texts(), (QStringList{"设置", "应用版本", "在应用商店中评价", "开源许可", "语言", "外观", "触感反馈"}));
    // The version text stays the same in either language.
    EXPECT_EQ(scene->versionText(), QStringLiteral("2.1(37)"));
    // Switching back to English leaves the language as later tests expect it.
    translations.apply(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texts(), english);
}

}  // namespace
