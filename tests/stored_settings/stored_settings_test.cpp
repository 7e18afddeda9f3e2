/*
 * Checks the app's stored-settings layer with GoogleTest: the raw texts of the setting enums, the
 * text form of like lists, the locale chosen from a setting and the device, the typed bindings
 * over a UserDefaults store, the launch-time haptic write, the haptic gate and the button padding
 * constant. Every store test builds a UserDefaults on preferences.json inside a fresh temporary
 * folder, so each starts with no file. Writes go through a binding's set() or straight through
 * setText, setBool or setInteger, and reads come back through value() or the store's typed
 * getters. Reopening a store on the same path checks what reached the file.
 */
#include "stored_settings/app_constants.h"
#include "stored_settings/effective_locale.h"
#include "stored_settings/haptic_feedback.h"
#include "stored_settings/likes_list.h"
#include "stored_settings/setting_types.h"
#include "stored_settings/stored_settings.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace hb::app {
namespace {

using defaults::UserDefaults;

// --- Setting types -------------------------------------------------------------------------------

TEST(SettingTypes, RawTextsRoundTripInTableOrder)
{
    // allCases must give the cases in declaration order, because the loops below pair each index
    // with the text at the same index; reordering either side breaks both checks.
    EXPECT_EQ(allCases<GradientType>(), (std::array{GradientType::webgradients, GradientType::uigradients}));
    EXPECT_EQ(allCases<Theme>(), (std::array{Theme::system, Theme::light, Theme::dark}));
    EXPECT_EQ(allCases<LocaleConstants>(),
              (std::array{LocaleConstants::system, LocaleConstants::en, LocaleConstants::zh_CN}));

    // The expected raw texts, in allCases order; for example, index 1 of the gradient list is
    // uigradients, matching GradientType::uigradients.
    const QStringList gradientTexts{QStringLiteral("webgradients"), QStringLiteral("uigradients")};
    const QStringList themeTexts{QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")};
    const QStringList localeTexts{QStringLiteral("system"), QStringLiteral("en"), QStringLiteral("zh_CN")};
    // Each case is checked both ways: rawValue gives the text, and fromRawValue maps that text
    // back to the same case.
    for (qsizetype i = 0; i < gradientTexts.size(); ++i) {
        const GradientType value = allCases<GradientType>()[static_cast<std::size_t>(i)];
        EXPECT_EQ(rawValue(value), gradientTexts[i]);
        EXPECT_EQ(fromRawValue<GradientType>(gradientTexts[i]), value);
    }
    for (qsizetype i = 0; i < themeTexts.size(); ++i) {
        const Theme value = allCases<Theme>()[static_cast<std::size_t>(i)];
        EXPECT_EQ(rawValue(value), themeTexts[i]);
        EXPECT_EQ(fromRawValue<Theme>(themeTexts[i]), value);
    }
    for (qsizetype i = 0; i < localeTexts.size(); ++i) {
        const LocaleConstants value = allCases<LocaleConstants>()[static_cast<std::size_t>(i)];
        EXPECT_EQ(rawValue(value), localeTexts[i]);
        EXPECT_EQ(fromRawValue<LocaleConstants>(localeTexts[i]), value);
    }
}

// fromRawValue gives std::nullopt for any text that is not exactly one of the type's own raw
// texts, so a valid text of another type is refused as well, such as system for GradientType or en
// for Theme.
TEST(SettingTypes, RawTextLookupIsExact)
{
    // Case-sensitive, no trimming, no near misses.
    for (const char *text : {"WebGradients", "webgradients ", " uigradients", "uiGradients", "", "system"}) {
        EXPECT_EQ(fromRawValue<GradientType>(QString::fromLatin1(text)), std::nullopt) << text;
    }
    for (const char *text : {"Dark", " dark", "dark\n", "", "System", "en"}) {
        EXPECT_EQ(fromRawValue<Theme>(QString::fromLatin1(text)), std::nullopt) << text;
    }
    for (const char *text : {"zh-CN", "zh_cn", "EN", "en_US", "zh", "", "dark"}) {
        EXPECT_EQ(fromRawValue<LocaleConstants>(QString::fromLatin1(text)), std::nullopt) << text;
    }
}

// Duplicates collapse by case in both Qt and standard sets, so three inserts with one repeat leave
// two members.
TEST(SettingTypes, SetsOfValuesGoByCase)
{
    const QSet<Theme> themes{Theme::dark, Theme::dark, Theme::system};
    EXPECT_EQ(themes.size(), 2);
    const std::unordered_set<LocaleConstants> locales{LocaleConstants::en, LocaleConstants::zh_CN, LocaleConstants::en};
    EXPECT_EQ(locales.size(), 2u);
}

// --- Likes-list text -----------------------------------------------------------------------------

TEST(LikesListText, EncodesCompactlyInListOrder)
{
    // Each row is checked in both directions: the list must encode to exactly this text, with no
    // spaces, and the text must decode back to the same list.
    const struct {
        LikesList list;
        const char *text;
    } rows[] = {
        {{}, "[]"},
        {{3, 1}, "[3,1]"},
        {{180}, "[180]"},
        {{5, 2, 9}, "[5,2,9]"},
        {{0, 0, 381}, "[0,0,381]"},  // repeats are kept: they are the card's business
        {{std::numeric_limits<std::int64_t>::max()}, "[9223372036854775807]"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(likesListText(row.list), QString::fromLatin1(row.text));
        EXPECT_EQ(likesListFromText(QString::fromLatin1(row.text)), row.list) << row.text;
    }
}

// Decoding is looser than encoding. JSON whitespace is allowed, and a number written as a real is
// accepted when its value is exactly whole; for example, 12.50e1 decodes to 125 and -0.0 decodes
// to 0.
TEST(LikesListText, DecodesJsonArraysOfWholeNumbers)
{
    const struct {
        const char *text;
        LikesList list;
    } rows[] = {
        {"[ 3, 1 ]", {3, 1}},
        {" \n[3]\t", {3}},
        {"[-4]", {-4}},
        // A whole number written as a real is an integer.
        {"[3.0]", {3}},
        {"[3e2]", {300}},
        {"[9007199254740993]", {9007199254740993}},  // above 2^53: must not pass through a double
        {"[-9223372036854775808]", {std::numeric_limits<std::int64_t>::min()}},
        {"[9007199254740992.0]", {9007199254740992}},  // a real that is exactly this whole number
        {"[1e18, -0, -0.0, 12.50e1]", {1000000000000000000, 0, 0, 125}},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(likesListFromText(QString::fromLatin1(row.text)), row.list) << row.text;
    }
}

// The whole text is refused, never cut down to a partial list: one bad element, a trailing token
// or an out-of-range value makes the result std::nullopt.
TEST(LikesListText, RejectsEverythingElse)
{
    const char *const rows[] = {
        "",  // empty
        "[1,",  // breaks off inside the array
        "[1",  // no closing bracket
        "{}",  // an empty object
        "3",  // a number, not an array
        "\"[1]\"",  // a text holding an array
        "[\"3\"]",  // an element that is text
        "[3.7]",  // not a whole number
        "[null]",  // null
        "[true]",  // a Boolean is not an integer
        "[{}]",  // an object
        "[[1]]",  // a nested array
        "[1,]",  // trailing comma
        "[1] x",  // trailing text
        "[9223372036854775808]",  // one past the largest 64-bit integer
        "[1e400]",  // out of every range
        "[-9223372036854775809]",  // one below the smallest 64-bit integer
        "[9223372036854775807.0]",  // the largest integer, but as a real it is 2^63
        "[9007199254740993.0]",  // a real that no double holds exactly: it would read as ...992
        "[123456789012345678.9]",  // not a whole number, though its nearest double is one
        "[1e-400]",  // not a whole number, though it reads as 0
    };
    for (const char *text : rows) {
        EXPECT_EQ(likesListFromText(QString::fromLatin1(text)), std::nullopt) << text;
    }
}

// --- Effective locale ----------------------------------------------------------------------------

TEST(EffectiveLocale, FollowsTheDeviceOnlyForExactlyZhCN)
{
    // Under the system setting only the device identifier zh_CN carries through. Every other
    // device text, including the empty one and other Chinese forms, falls back to en. An explicit
    // en or zh_CN setting ignores the device.
    const struct {
        LocaleConstants setting;
        const char *device;
        const char *expected;
    } rows[] = {
        {LocaleConstants::system, "zh_CN", "zh_CN"}, {LocaleConstants::system, "en_US", "en"},
        {LocaleConstants::system, "zh_TW", "en"},    {LocaleConstants::system, "zh-Hans_CN", "en"},
        {LocaleConstants::system, "zh", "en"},       {LocaleConstants::system, "", "en"},
        {LocaleConstants::system, "C", "en"},        {LocaleConstants::en, "zh_CN", "en"},
        {LocaleConstants::en, "en_US", "en"},        {LocaleConstants::zh_CN, "en_US", "zh_CN"},
    };
    for (const auto &row : rows) {
        const QString device = QString::fromLatin1(row.device);
        // The device identifier is passed as a callable, so effectiveLocaleIdentifier fetches it
        // itself instead of taking a fixed value.
        EXPECT_EQ(effectiveLocaleIdentifier(row.setting, [&] { return device; }), QString::fromLatin1(row.expected))
            << rawValue(row.setting).toStdString() << " on " << row.device;
    }
}

TEST(EffectiveLocale, ReadsTheDeviceAtEachUse)
{
    QString device = QStringLiteral("en_US");
    // The lambda captures device by reference, so changing device between the two calls shows that
    // the provider is called again at each use and not read once and cached.
    const DeviceLocaleProvider provider = [&] { return device; };
    EXPECT_EQ(effectiveLocaleIdentifier(LocaleConstants::system, provider), QStringLiteral("en"));
    device = QStringLiteral("zh_CN");
    EXPECT_EQ(effectiveLocaleIdentifier(LocaleConstants::system, provider), QStringLiteral("zh_CN"));
}

// --- Stored settings -----------------------------------------------------------------------------

class StoredSettingsTest : public ::testing::Test {
protected:
    // Each store in these tests uses this one path inside the fixture's own temporary folder, and
    // the folder goes away with the fixture, so no test sees another test's file.
    QString path() const { return m_folder.filePath(QStringLiteral("preferences.json")); }

    QTemporaryDir m_folder;
};

TEST_F(StoredSettingsTest, AFreshStoreReadsEveryDefaultAndStaysEmpty)
{
    // Reading through a binding yields its default without writing anything; the checks below
    // confirm that the store has no keys and that no file was created.
    UserDefaults store(path());
    EXPECT_EQ(settings::selectGradientType.bind(store).value(), GradientType::webgradients);
    EXPECT_EQ(settings::itemWidth.bind(store).value(), 600.0);
    EXPECT_FALSE(settings::onlyShowLikes.bind(store).value());
    EXPECT_EQ(settings::webgradientsLikes.bind(store).value(), LikesList{});
    EXPECT_EQ(settings::uigradientsLikes.bind(store).value(), LikesList{});
    EXPECT_TRUE(settings::hasHapticFeedback.bind(store).value());
    EXPECT_EQ(settings::selectedLocale.bind(store).value(), LocaleConstants::system);
    EXPECT_EQ(settings::selectedTheme.bind(store).value(), Theme::system);

    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(StoredSettingsTest, StoredFormsReadBackOrFallBackToTheDefault)
{
    UserDefaults store(path());
    const auto gradientType = settings::selectGradientType.bind(store);
    const auto theme = settings::selectedTheme.bind(store);
    const auto locale = settings::selectedLocale.bind(store);
    const auto width = settings::itemWidth.bind(store);
    const auto likes = settings::webgradientsLikes.bind(store);

    // A binding reads a stored value only when it has the right storage form and valid content,
    // and otherwise falls back to the default. WebGradients is text but not an exact raw text, so
    // it reads as webgradients, the default. A Boolean under this key falls back the same way.
    store.setText(gradientType.key(), QStringLiteral("WebGradients"));
    EXPECT_EQ(gradientType.value(), GradientType::webgradients);
    store.setText(gradientType.key(), QStringLiteral("uigradients"));
    EXPECT_EQ(gradientType.value(), GradientType::uigradients);
    store.setBool(gradientType.key(), true);  // not even a text
    EXPECT_EQ(gradientType.value(), GradientType::webgradients);

    // Theme::system is the default, so the miscased Dark reads as system and not as dark.
    store.setText(theme.key(), QStringLiteral("Dark"));
    EXPECT_EQ(theme.value(), Theme::system);
    store.setText(theme.key(), QStringLiteral("dark"));
    EXPECT_EQ(theme.value(), Theme::dark);

    store.setText(locale.key(), QStringLiteral("zh_CN"));
    EXPECT_EQ(locale.value(), LocaleConstants::zh_CN);

    // itemWidth is a real setting. An integer stored under it reads as that number, so 300 becomes
    // 300.0, but text that spells a number does not read; it falls back to 600.0.
    store.setInteger(width.key(), 300);  // a whole number is a real too
    EXPECT_EQ(width.value(), 300.0);
    store.setText(width.key(), QStringLiteral("300"));
    EXPECT_EQ(width.value(), 600.0);

    // Each of these texts fails likesListFromText, so value() returns an empty list, which is also
    // the default.
    for (const char *unreadable : {"", "[1,", "{}", "[\"3\"]"}) {
        store.setText(likes.key(), QString::fromLatin1(unreadable));
        EXPECT_EQ(likes.value(), LikesList{}) << unreadable;
    }
    // The next write through the binding replaces unreadable text with a well-formed one.
    likes.set({7});
    // The stored form is the compact text that likesListText produces, with no spaces.
    EXPECT_EQ(store.textValue(likes.key()), QStringLiteral("[7]"));
}

TEST_F(StoredSettingsTest, WritesAreStoredInTheirStorageFormsAndSurvive)
{
    {
        // This store lives only in this block and is destroyed before the second store opens the
        // same path, so the second one reads what reached the file.
        UserDefaults store(path());
        settings::selectGradientType.bind(store).set(GradientType::uigradients);
        settings::selectedTheme.bind(store).set(Theme::light);
        settings::selectedLocale.bind(store).set(LocaleConstants::zh_CN);
        settings::itemWidth.bind(store).set(420.5);
        settings::onlyShowLikes.bind(store).set(true);
        settings::webgradientsLikes.bind(store).set({5, 2, 9});
        settings::uigradientsLikes.bind(store).set({});
    }
    UserDefaults store(path());
    // The keys are checked by their literal names, which pins the storage names as well as the
    // forms: enums as raw text, width as a real, the flag as a Boolean and like lists as compact
    // JSON text.
    EXPECT_EQ(store.textValue(QStringLiteral("selectGradientType")), QStringLiteral("uigradients"));
    EXPECT_EQ(store.textValue(QStringLiteral("selectedTheme")), QStringLiteral("light"));
    EXPECT_EQ(store.textValue(QStringLiteral("selectedLocale")), QStringLiteral("zh_CN"));
    EXPECT_EQ(store.realValue(QStringLiteral("itemWidth")), 420.5);
    EXPECT_EQ(store.boolValue(QStringLiteral("onlyShowLikes")), true);
    EXPECT_EQ(store.textValue(QStringLiteral("webgradientsLikes")), QStringLiteral("[5,2,9]"));
    // An empty list is still written, as [], rather than left absent.
    EXPECT_EQ(store.textValue(QStringLiteral("uigradientsLikes")), QStringLiteral("[]"));
    EXPECT_EQ(settings::webgradientsLikes.bind(store).value(), (LikesList{5, 2, 9}));
}

TEST_F(StoredSettingsTest, TheLaunchWriteHappensOnlyWhenTheKeyIsAbsent)
{
    {
        UserDefaults store(path());
        // storeHapticDefaultIfAbsent returns true only when it writes. On a fresh store it stores
        // true under hasHapticFeedback, and that is then the only key.
        EXPECT_TRUE(storeHapticDefaultIfAbsent(store));
        EXPECT_EQ(store.keys(), QStringList{QStringLiteral("hasHapticFeedback")});
        EXPECT_EQ(store.boolValue(QStringLiteral("hasHapticFeedback")), true);

        // This stored false is what the next launch must find untouched.
        settings::hasHapticFeedback.bind(store).set(false);
    }
    {
        // The next launch: a stored false survives.
        UserDefaults store(path());
        EXPECT_FALSE(storeHapticDefaultIfAbsent(store));
        EXPECT_EQ(store.boolValue(QStringLiteral("hasHapticFeedback")), false);
        EXPECT_FALSE(settings::hasHapticFeedback.bind(store).value());

        // A value of another form is left alone too.
        store.setText(QStringLiteral("hasHapticFeedback"), QStringLiteral("maybe"));
        // What stops the write is the key being present, whatever its form: the text value also
        // blocks it and stays exactly as it was.
        EXPECT_FALSE(storeHapticDefaultIfAbsent(store));
        EXPECT_EQ(store.textValue(QStringLiteral("hasHapticFeedback")), QStringLiteral("maybe"));
    }
}

TEST_F(StoredSettingsTest, HapticsPlayOnlyWhenTheStoreSaysTrue)
{
    // playTapHaptic and playHapticIfEnabled play only when the stored value is the Boolean true,
    // and they return whether they played. The recorder installed through ScopedPlayer collects
    // each play.
    UserDefaults store(path());
    haptics::Recorder recorder;
    const haptics::ScopedPlayer scope(recorder);
    const QString key = settings::hasHapticFeedback.key;

    // Absent reads false here, unlike the binding's default of true.
    EXPECT_FALSE(playTapHaptic(store));
    // The text true is not a Boolean, so it does not turn haptics on.
    store.setText(key, QStringLiteral("true"));
    EXPECT_FALSE(playTapHaptic(store));
    store.setBool(key, false);
    EXPECT_FALSE(playTapHaptic(store));
    EXPECT_FALSE(playHapticIfEnabled(store, haptics::Feedback::errorNotification));
    // None of the four calls above reached the recorder.
    EXPECT_EQ(recorder.totalCount(), 0u);

    store.setBool(key, true);
    EXPECT_TRUE(playTapHaptic(store));
    EXPECT_TRUE(playHapticIfEnabled(store, haptics::Feedback::successNotification));
    // A tap is recorded as lightImpact, and history keeps the plays in the order they happened.
    EXPECT_EQ(recorder.history(),
              (std::vector<haptics::Feedback>{haptics::Feedback::lightImpact, haptics::Feedback::successNotification}));
}

// --- Constants -----------------------------------------------------------------------------------

TEST(AppConstants, ButtonPaddingIsFourOnlyOnTheMacIdiom)
{
    using device::UserInterfaceIdiom;
    // buttonPadding gives 4.0 for the Mac idiom and 10.0 for every other value, including raw
    // values with no named case, such as 4 and 42.
    EXPECT_EQ(buttonPadding(UserInterfaceIdiom::mac), 4.0);
    for (const UserInterfaceIdiom idiom :
         {UserInterfaceIdiom::unspecified, UserInterfaceIdiom::phone, UserInterfaceIdiom::pad, UserInterfaceIdiom::tv,
          UserInterfaceIdiom::carPlay, UserInterfaceIdiom::vision, UserInterfaceIdiom{4}, UserInterfaceIdiom{42}}) {
        EXPECT_EQ(buttonPadding(idiom), 10.0) << static_cast<int>(idiom);
    }
    // This desktop reports the Mac idiom.
    EXPECT_EQ(buttonPadding(), 4.0);
}

}  // namespace
}  // namespace hb::app
