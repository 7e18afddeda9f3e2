/*
 * Tests the two settings choice screens through their shared ChoiceScene base: which picker row is
 * marked for a stored text, what choosing a row writes, keyboard focus movement, and
 * retranslation. The fixture's make() builds either screen on the fixture's navigator and store.
 * labels() and marks() read the picker rows in order, so each expectation is a list indexed like
 * the rows: follow system first, then the two fixed choices.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "app_string_table.h"
#include "platform/i18n/translations.h"
#include "settings/choice_scenes.h"
#include "settings/inline_picker.h"
#include "settings/settings_header.h"
#include "settings/settings_list.h"
#include "settings_test_support.h"
#include "stored_settings/stored_settings.h"

namespace {

using hb::settings::ChoiceScene;

class ChoiceScenesTest : public hb::testing::SettingsFixture {
protected:
    // Both screens, built the same way, as the rows below name them.
    std::unique_ptr<ChoiceScene> make(bool language)
    {
        if (language) {
            return std::make_unique<hb::settings::ChangeLanguageScene>(navigator, *store);
        }
        return std::make_unique<hb::settings::ChangeColorSchemeScene>(navigator, *store);
    }

    static QStringList labels(const ChoiceScene &scene)
    {
        QStringList result;
        for (const hb::settings::PickerRow *row : scene.picker().rows()) {
            result.append(row->labelText());
        }
        return result;
    }

    static std::vector<bool> marks(const ChoiceScene &scene)
    {
        std::vector<bool> result;
        for (const hb::settings::PickerRow *row : scene.picker().rows()) {
            result.push_back(row->isSelected());
        }
        return result;
    }
};

// What each screen marks for a stored text; a text that is no case marks "Follow system" and is
// left in the store as it is until the user chooses.
TEST_F(ChoiceScenesTest, MarksTheStoredCase)
{
    struct Case {
        bool language;
        const char *stored;  // nullptr: absent
        std::vector<bool> expected;
    };
    // Matching is exact. zh-CN, EN, Dark and a leading space all fall back to row 0, while zh_CN,
    // en, light and dark mark their own rows.
    const std::vector<Case> cases = {
        {true, nullptr, {true, false, false}},  {true, "en", {false, true, false}},
        {true, "zh_CN", {false, false, true}},  {true, "zh-CN", {true, false, false}},
        {true, "EN", {true, false, false}},     {false, nullptr, {true, false, false}},
        {false, "light", {false, true, false}}, {false, "dark", {false, false, true}},
        {false, "Dark", {true, false, false}},  {false, " dark", {true, false, false}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.language ? "language " : "appearance ") + (row.stored ? row.stored : "absent"));
        const QString key = row.language ? hb::app::settings::selectedLocale.key : hb::app::settings::selectedTheme.key;
        if (row.stored == nullptr) {
            store->remove(key);
        } else {
            store->setText(key, QString::fromUtf8(row.stored));
        }
        // Built after the store is set, so the marks show the stored text as read at construction.
        const auto scene = make(row.language);
        EXPECT_EQ(marks(*scene), row.expected);
        if (row.stored == nullptr) {
            // An absent key must stay absent and not be filled in with a default.
            EXPECT_FALSE(store->object(key).has_value()) << "showing writes nothing";
        } else {
            EXPECT_EQ(store->textValue(key), QString::fromUtf8(row.stored)) << "showing writes nothing";
        }
    }
}

// Choosing a row by mouse, Space or Enter stores its raw text at once and moves the mark; nothing
// else happens: no navigation, no haptic; the rows keep their order.
TEST_F(ChoiceScenesTest, ChoosingStoresTheRawTextAtOnce)
{
    // Haptics are switched on, so any haptic a choice triggered would be recorded; the count is
    // expected to stay at zero.
    setHaptics(true);
    using Choose = std::function<void(hb::settings::PickerRow &)>;
    const std::vector<std::pair<const char *, Choose>> ways = {
        {"click", [](hb::settings::PickerRow &row) { QTest::mouseClick(&row, Qt::LeftButton); }},
        {"Space",
         [](hb::settings::PickerRow &row) {
             row.setFocus(Qt::TabFocusReason);
             QTest::keyClick(&row, Qt::Key_Space);
         }},
        {"Enter",
         [](hb::settings::PickerRow &row) {
             row.setFocus(Qt::TabFocusReason);
             QTest::keyClick(&row, Qt::Key_Return);
         }},
    };
    for (const bool language : {true, false}) {
        const QString key = language ? hb::app::settings::selectedLocale.key : hb::app::settings::selectedTheme.key;
        // The raw stored text for each row, in row order.
        const QStringList raw =
            language ? QStringList{"system", "en", "zh_CN"} : QStringList{"system", "light", "dark"};
        for (const auto &[way, choose] : ways) {
            SCOPED_TRACE(std::string(language ? "language, " : "appearance, ") + way);
            store->remove(key);
            const auto scene = make(language);
            showActive(*scene);
            const QStringList before = labels(*scene);
            haptics.clear();
            // The order 2, 1, 0, 2 visits every row and returns to one already left, so the mark
            // must move in both directions.
            for (const std::size_t index : {2U, 1U, 0U, 2U}) {
                choose(*scene->picker().rows()[index]);
                EXPECT_EQ(store->textValue(key), raw[static_cast<qsizetype>(index)]);
                std::vector<bool> expected(3, false);
                expected[index] = true;
                EXPECT_EQ(marks(*scene), expected);
            }
            EXPECT_EQ(labels(*scene), before);
            EXPECT_EQ(haptics.totalCount(), 0U);
            // The screen stays on the fixture's starting path; choosing does not navigate.
            EXPECT_EQ(navigator.currentPath(), QStringLiteral("/settings/index"));
        }
    }
}

TEST_F(ChoiceScenesTest, ArrowsWalkTheChoicesAndTitlesFollowTheLanguage)
{
    // Built from the app string tables; apply() below switches the language of texts already
    // shown.
    hb::i18n::Translations translations(hb::test::appStringTables());
    const auto languageScene = make(true);
    showActive(*languageScene);
    const auto &rows = languageScene->picker().rows();
    rows[0]->setFocus(Qt::TabFocusReason);
    // Only this first key goes to row 0 directly. Later keys go to whichever widget holds focus,
    // so each step starts where the previous one left focus.
    QTest::keyClick(rows[0], Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), rows[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), rows[1]);

    const auto appearanceScene = make(false);
    EXPECT_EQ(languageScene->header().titleText(), QStringLiteral("Language"));
    EXPECT_EQ(languageScene->picker().labelText(), QStringLiteral("Language"));
    EXPECT_EQ(labels(*languageScene), (QStringList{"Follow system", "English", "简体中文"}));
    EXPECT_EQ(labels(*appearanceScene), (QStringList{"Follow system", "Light", "Dark"}));
    // Retranslation is expected to arrive through the event loop, so events are processed before
    // the titles are read.
    translations.apply(QStringLiteral("zh_CN"));
    QCoreApplication::processEvents();
    EXPECT_EQ(languageScene->header().titleText(), QStringLiteral("语言"));
    EXPECT_EQ(languageScene->picker().labelText(), QStringLiteral("语言"));
    // Language names stay in their own language; only the follow-system row is translated.
    EXPECT_EQ(labels(*languageScene), (QStringList{"跟随系统", "English", "简体中文"}));
    EXPECT_EQ(appearanceScene->header().titleText(), QStringLiteral("外观"));
    EXPECT_EQ(labels(*appearanceScene), (QStringList{"跟随系统", "浅色", "深色"}));
    // Back to English, so later tests see the default texts.
    translations.apply(QStringLiteral("en"));
}

}  // namespace
