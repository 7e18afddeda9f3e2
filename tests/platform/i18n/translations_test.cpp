/*
 * Exercises Translations::apply, which installs the string table for a language and reports the
 * resulting language through current, and fontForLanguage, which adds or removes a Chinese family
 * behind the base family. Each test first creates the shared test application. It then checks
 * translated text through QCoreApplication::translate, the warnings that get logged, and the
 * families Qt picks when it lays text out. The last test needs no application and checks that the
 * Chinese message file has a finished entry for every source text.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "app_string_table.h"
#include "log_capture.h"
#include "platform/i18n/translations.h"
#include "qt_test_support.h"

namespace {

// One known message in a fixed context; its text shows which table is installed at the moment.
QString navigating() { return QCoreApplication::translate("hb::router::Redirect", "Navigating..."); }

// Counts LanguageChange events, which is how widgets learn they must set their texts again.
class LanguageWatcher : public QWidget {
public:
    int languageChanges = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++languageChanges;
        }
        QWidget::changeEvent(event);
    }
};

TEST(Translations, SwitchesTheWholeApplicationBothWays)
{
    hb::testing::application();
    hb::i18n::Translations translations(hb::test::appStringTables());
    LanguageWatcher widget;
    widget.show();

    struct Case {
        const char *identifier;
        const char *expectedLanguage;
        const char *expectedText;
    };
    // Rows run in order and each starts from the previous row's language. The sequence switches to
    // Chinese, repeats it, goes back to English and then to Chinese again, and ends with two
    // identifiers that have no table, both of which give English.
    const std::vector<Case> cases = {
        {"zh_CN", "zh_CN", "正在跳转..."}, {"zh_CN", "zh_CN", "正在跳转..."},  // again: nothing to do
        {"en", "en", "Navigating..."},     {"zh_CN", "zh_CN", "正在跳转..."},
        {"zh_TW", "en", "Navigating..."},  // only Simplified Chinese has a table
        {"", "en", "Navigating..."},
    };
    for (const Case &row : cases) {
        translations.apply(QString::fromUtf8(row.identifier));
        EXPECT_EQ(translations.current().toStdString(), row.expectedLanguage) << row.identifier;
        EXPECT_EQ(navigating().toStdString(), row.expectedText) << row.identifier;
    }
    // Delivers any queued events before the widget's count is read.
    QCoreApplication::processEvents();
    EXPECT_GE(widget.languageChanges, 1) << "widgets hear of the change and re-set their texts";
}

TEST(Translations, LoadsQtsOwnTableWhenInstalled)
{
    hb::testing::application();
    hb::i18n::Translations translations(hb::test::appStringTables());
    translations.apply(QStringLiteral("zh_CN"));
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // An untranslated result means Qt's own table is absent, so the test is skipped instead of
    // failed.
    if (cancel == QLatin1String("Cancel")) {
        GTEST_SKIP() << "Qt's own Simplified Chinese table (qt6-translations-l10n) is not installed";
    }
    EXPECT_EQ(cancel, QStringLiteral("取消"));
}

TEST(Translations, ATableThatCannotBeLoadedLeavesEnglishWithOneWarning)
{
    hb::testing::application();
    // The only table given is a path that cannot be loaded for zh_CN.
    hb::i18n::Translations translations(
        hb::i18n::TablePaths{{QStringLiteral("zh_CN"), QStringLiteral(":/tables/absent.qm")}});
    // Collects the lines logged while apply runs; exactly one warning, under the category prefix,
    // is expected, and the text stays English.
    const QStringList warnings = hb::test::loggedLinesOf([&] { translations.apply(QStringLiteral("zh_CN")); });
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("huebloom.i18n: "))) << warnings.front().toStdString();
    EXPECT_EQ(navigating().toStdString(), "Navigating...");
}

TEST(Translations, OnlyLanguagesWithATableLeaveEnglish)
{
    hb::testing::application();
    // With no tables at all, even a known language keeps English.
    hb::i18n::Translations translations(hb::i18n::TablePaths{});
    translations.apply(QStringLiteral("zh_CN"));
    EXPECT_EQ(translations.current().toStdString(), "en");
    EXPECT_EQ(navigating().toStdString(), "Navigating...");
}

TEST(Translations, AddsASimplifiedChineseFamilyOnlyForChinese)
{
    hb::testing::application();
    QFont base(QStringLiteral("DejaVu Sans"));
    const QFont chinese = hb::i18n::fontForLanguage(base, QStringLiteral("zh_CN"));
    ASSERT_GE(chinese.families().size(), 2);
    EXPECT_EQ(chinese.families().first(), QStringLiteral("DejaVu Sans")) << "Latin text keeps its face";
    EXPECT_TRUE(chinese.families().contains(QStringLiteral("WenQuanYi Micro Hei")));

    // Applying it to a font that already has the Chinese family must not add that family a second
    // time.
    const QFont again = hb::i18n::fontForLanguage(chinese, QStringLiteral("zh_CN"));
    EXPECT_EQ(again.families(), chinese.families()) << "applying twice adds nothing";

    // The English form removes the added family and leaves only the base one.
    const QFont english = hb::i18n::fontForLanguage(chinese, QStringLiteral("en"));
    EXPECT_EQ(english.families(), QStringList{QStringLiteral("DejaVu Sans")});
}

// The family each piece of `text` is drawn with in `font`, as Qt lays it out.
QString familyDrawing(const QString &text, const QFont &font)
{
    // A single line with no width set lays out the whole text, and each glyph run carries the raw
    // font it was drawn with.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        families.append(run.rawFont().familyName());
    }
    // Runs in the same family are merged. Text drawn in one family gives one name; mixed text
    // gives two names joined by '+', which never equals a single expected family.
    families.removeDuplicates();
    return families.join(QLatin1Char('+'));
}

// In Chinese, the application's own default font (a generic family) keeps its Latin face for hex
// codes, arrows and digits, and keeps its bold; only Han text falls back to the Chinese family.
// (Every glyph took the Chinese family's Latin forms, and the selected segment lost its bold.)
TEST(Translations, OnlyHanTextFallsBackToTheChineseFamily)
{
    hb::testing::application();
    const QFont base(QStringLiteral("Sans Serif"));
    const QString latinFamily = QFontInfo(base).family();
    // The base face must resolve to something other than the Chinese family, and that family must
    // be installed; otherwise the test cannot tell the two apart.
    if (latinFamily == QStringLiteral("WenQuanYi Micro Hei") ||
        !QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei"))) {
        GTEST_SKIP() << "needs a Latin default face and the Chinese family (fonts-wqy-microhei)";
    }
    const QFont chinese = hb::i18n::fontForLanguage(base, QStringLiteral("zh_CN"));
    struct Case {
        const char *name;
        QString text;
        QString family;
    };
    const Case cases[] = {
        {"hex codes", QStringLiteral("#FF0000 #0000FF99"), latinFamily},
        {"an arrow", QStringLiteral("→"), latinFamily},
        {"digits", QStringLiteral("600"), latinFamily},
        {"a catalog name", QStringLiteral("Warm Flame"), latinFamily},
        {"Han text", QStringLiteral("温暖的火焰"), QStringLiteral("WenQuanYi Micro Hei")},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(familyDrawing(row.text, chinese), row.family) << row.name;
    }
    QFont bold = chinese;
    bold.setWeight(QFont::DemiBold);
    // QFontInfo reports the weight actually matched, so this fails if the added family took over
    // and the bold was lost.
    EXPECT_GE(QFontInfo(bold).weight(), static_cast<int>(QFont::DemiBold)) << "a bold Latin label stays bold";
    EXPECT_EQ(QFontInfo(hb::i18n::fontForLanguage(chinese, QStringLiteral("en"))).family(), latinFamily);
}

// Every text the app shows must have its Chinese form: an unfinished or empty entry would show
// English in the middle of a Chinese screen.
TEST(Translations, TheChineseTableIsComplete)
{
    QFile file(QStringLiteral(HUEBLOOM_TS_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // context and source keep the latest name and source elements, so a failure names the message
    // it belongs to.
    QXmlStreamReader xml(&file);
    int messages = 0;
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            // The attributes are read before readElementText, because that call moves the reader
            // past the element.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText();
            // Any type attribute marks the entry as not finished, so the attribute must be absent.
            EXPECT_TRUE(type.isEmpty()) << context.toStdString() << ": " << source.toStdString() << " is "
                                        << type.toStdString();
            EXPECT_FALSE(text.isEmpty()) << context.toStdString() << ": " << source.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // A file that parsed but held no translations would pass every check above, so at least one
    // translation is required.
    EXPECT_GT(messages, 0);
}

}  // namespace
