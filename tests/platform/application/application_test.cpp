/*
 * Tests how the application opens addresses and how its settings page behaves. Application takes a
 * callback that runs each time the settings address is opened, and hands every other address to
 * the url_opener rule. AppSettingsPage is built over a photos::PhotoLibrary whose paths lie in a
 * temporary folder. The page shows two choices that mirror the stored authorization status and
 * writes each click back to the library, where a fresh library built from the same options reads
 * it again. It also shows the asset folder as a plain label and closes on its Close button or
 * Escape, while present() opens a page as a child of the active window.
 */
#include "platform/application/app_settings_page.h"
#include "platform/application/application.h"
#include "platform/url_opener/url_opener.h"

#include "qt_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace hb::application {
namespace {

using photos::AuthorizationStatus;

TEST(Application, TheSettingsAddressOpensTheSettingsPage)
{
    hb::testing::application();
    int pagesShown = 0;
    // The callback only counts calls. Two opens give 2, so every open shows the page again, not
    // just the first.
    Application application([&] { ++pagesShown; });
    const QUrl settings(openSettingsURLString());
    EXPECT_TRUE(application.canOpenURL(settings));
    application.openURL(settings);
    application.openURL(settings);
    EXPECT_EQ(pagesShown, 2);
}

// Any other address opens by one rule, the URL opener's, whichever of the two is asked.
TEST(Application, OtherAddressesFollowTheUrlOpenersRule)
{
    hb::testing::application();
    Application application([] {});
    struct Case {
        const char *url;
        bool canOpen;
    };
    // The refused rows are an empty string, text without a scheme, a bare absolute path and a host
    // with a space. Both functions are checked on every row, so they must agree.
    for (const Case &row :
         {Case{"https://example.org/", true}, Case{"mailto:someone@example.org", true},
          Case{"appstream:org.huebloom.Huebloom", true}, Case{"", false}, Case{"no scheme at all", false},
          Case{"/an/absolute/path", false}, Case{"http://exa mple.org/", false}}) {
        const QUrl url(QString::fromUtf8(row.url));
        EXPECT_EQ(url_opener::canOpenWithDesktop(url), row.canOpen) << row.url;
        EXPECT_EQ(application.canOpenURL(url), row.canOpen) << row.url;
        if (!row.canOpen) {
            // A refused address must also fail when actually opened, not just when asked about.
            EXPECT_FALSE(url_opener::openWithDesktop(url)) << row.url << " is not handed to the desktop";
        }
    }
}

class AppSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        // Without a valid temporary root, the paths in options() would point nowhere usable.
        ASSERT_TRUE(root.isValid());
    }
    photos::LibraryOptions options() const
    {
        // The asset folder and the authorization path both lie inside the temporary root, so every
        // library built from these options shares one stored status.
        return {root.filePath(QStringLiteral("Pictures")), root.filePath(QStringLiteral("authorization")), nullptr,
                nullptr};
    }
    QTemporaryDir root;
};

TEST_F(AppSettingsPageTest, ShowsTheStoredAccessAndStoresAChange)
{
    struct Case {
        const char *name;
        AuthorizationStatus stored;
        const char *checked;  // text of the checked choice, or "" for none
        bool enabled;
    };
    // Restricted is the only status that disables the choices. The not-determined and limited
    // statuses both leave nothing checked.
    const Case cases[] = {
        {"not asked yet", AuthorizationStatus::notDetermined, "", true},
        {"restricted", AuthorizationStatus::restricted, "", false},
        {"denied", AuthorizationStatus::denied, "None", true},
        {"authorized", AuthorizationStatus::authorized, "Full Access", true},
        {"limited reads as not asked", AuthorizationStatus::limited, "", true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        photos::PhotoLibrary library(options());
        library.setAuthorizationStatus(row.stored);
        AppSettingsPage page(library);
        // A folder has no limited access: only the choices that mean something are offered.
        const QList<QRadioButton *> choices = page.findChildren<QRadioButton *>();
        ASSERT_EQ(choices.size(), 2);
        EXPECT_EQ(choices[0]->text(), QStringLiteral("None"));
        EXPECT_EQ(choices[1]->text(), QStringLiteral("Full Access"));
        for (QRadioButton *choice : choices) {
            EXPECT_EQ(choice->isChecked(), choice->text() == QString::fromUtf8(row.checked))
                << choice->text().toStdString();
            EXPECT_EQ(choice->isEnabled(), row.enabled);
        }
        if (row.enabled) {
            // Clicking Full Access and then None checks that each click replaces the status stored
            // before it.
            QTest::mouseClick(choices[1], Qt::LeftButton);
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::authorized);
            QTest::mouseClick(choices[0], Qt::LeftButton);
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::denied);
            // A new library reads denied, so the click reached storage and not just this library
            // object.
            EXPECT_EQ(photos::PhotoLibrary(options()).authorizationStatus(), AuthorizationStatus::denied);
        }
    }
}

TEST_F(AppSettingsPageTest, ShowsTheFolderAsPlainTextBrokenOnlyAtSeparators)
{
    photos::LibraryOptions withHyphens = options();
    // The hyphens offer tempting break points inside a name, and the markup text would turn bold
    // if the label rendered rich text.
    withHyphens.assetFolder =
        root.filePath(QStringLiteral("anne-marie-de-la-fontaine-long-name/Pictures <b>bold</b>/Huebloom"));
    photos::PhotoLibrary library(withHyphens);
    library.setAuthorizationStatus(AuthorizationStatus::denied);
    AppSettingsPage page(library);
    auto *folder = page.findChild<QLabel *>(QStringLiteral("folder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->textFormat(), Qt::PlainText);
    EXPECT_FALSE(folder->wordWrap());
    const QStringList lines = folder->text().split(QLatin1Char('\n'));
    // Joining the lines with nothing between them must give back the exact path, so line breaks
    // are only inserted, never replacing characters.
    EXPECT_EQ(lines.join(QString()), withHyphens.assetFolder);
    // Every line except the last must end at a '/', so no file or folder name is split.
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        EXPECT_TRUE(lines[index].endsWith(QLatin1Char('/'))) << "broken inside a name: " << lines[index].toStdString();
    }
}

TEST_F(AppSettingsPageTest, ClosesWithItsCloseButtonOrEscape)
{
    struct Case {
        const char *name;
        std::function<void(AppSettingsPage &)> close;
    };
    const Case cases[] = {
        {"Close clicked",
         [](AppSettingsPage &page) {
             QPushButton *close = nullptr;
             for (QPushButton *button : page.findChildren<QPushButton *>()) {
                 // If more than one button reads Close, the last one found is used.
                 close = button->text() == QStringLiteral("Close") ? button : close;
             }
             ASSERT_NE(close, nullptr) << "the page has a Close button";
             QTest::mouseClick(close, Qt::LeftButton);
         }},
        {"Escape", [](AppSettingsPage &page) { QTest::keyClick(&page, Qt::Key_Escape); }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        photos::PhotoLibrary library(options());
        AppSettingsPage page(library);
        page.show();
        // The click or key press must reach a window that is really on screen before visibility is
        // checked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        row.close(page);
        EXPECT_FALSE(page.isVisible());
    }
}

TEST(AppSettingsPage, OpensOverTheWindowThePersonWorksIn)
{
    hb::testing::application();
    // present() shows the shared library's page: keep its files out of the real home folder.
    QStandardPaths::setTestModeEnabled(true);
    QWidget window;
    window.resize(640, 480);
    window.show();
    // present() looks for a window to parent the page to, so one must be active first.
    QApplication::setActiveWindow(&window);
    AppSettingsPage::present();
    const QList<AppSettingsPage *> pages = window.findChildren<AppSettingsPage *>();
    ASSERT_EQ(pages.size(), 1) << "the page is the window's child";
    // The QPointer becomes null once the page is deleted, which the last check relies on.
    QPointer<AppSettingsPage> page = pages.front();
    EXPECT_TRUE(page->isWindow());
    EXPECT_TRUE(page->isVisible());
    QTest::keyClick(page, Qt::Key_Escape);
    // Closing schedules deletion for later, so pending deferred deletes are run here before
    // checking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull()) << "deleted once closed";
}

}  // namespace
}  // namespace hb::application
