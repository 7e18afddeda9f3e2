#include "platform/application/app_settings_page.h"
#include "platform/application/application.h"
#include "platform/url_opener/url_opener.h"

#include "qt_test_support.h"

#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace hb::application {
namespace {

using photos::AuthorizationStatus;

TEST(Application, TheSettingsAddressOpensTheSettingsPage)
{
    hb::testing::application();
    int pagesShown = 0;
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
        const char* url;
        bool canOpen;
    };
    for (const Case& row : {Case{"https://example.org/", true}, Case{"mailto:someone@example.org", true},
                            Case{"appstream:org.huebloom.Huebloom", true}, Case{"", false},
                            Case{"no scheme at all", false}, Case{"/an/absolute/path", false},
                            Case{"http://exa mple.org/", false}}) {
        const QUrl url(QString::fromUtf8(row.url));
        EXPECT_EQ(url_opener::canOpenWithDesktop(url), row.canOpen) << row.url;
        EXPECT_EQ(application.canOpenURL(url), row.canOpen) << row.url;
        if (!row.canOpen) {
            EXPECT_FALSE(url_opener::openWithDesktop(url)) << row.url << " is not handed to the desktop";
        }
    }
}

class AppSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        ASSERT_TRUE(root.isValid());
    }
    photos::LibraryOptions options() const
    {
        return {root.filePath(QStringLiteral("Pictures")), root.filePath(QStringLiteral("authorization")), nullptr, nullptr};
    }
    QTemporaryDir root;
};

TEST_F(AppSettingsPageTest, ShowsTheStoredAccessAndStoresAChange)
{
    struct Case {
        const char* name;
        AuthorizationStatus stored;
        const char* checked;  // object name of the checked choice, or "" for none
        bool enabled;
    };
    const Case cases[] = {
        {"not asked yet", AuthorizationStatus::notDetermined, "", true},
        {"restricted", AuthorizationStatus::restricted, "", false},
        {"denied", AuthorizationStatus::denied, "none", true},
        {"authorized", AuthorizationStatus::authorized, "full", true},
        {"limited", AuthorizationStatus::limited, "limited", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        photos::PhotoLibrary library(options());
        library.setAuthorizationStatus(row.stored);
        AppSettingsPage page(library);
        const QList<QRadioButton*> choices = page.findChildren<QRadioButton*>();
        ASSERT_EQ(choices.size(), 3);
        const char* names[] = {"none", "limited", "full"};
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(choices[index]->isChecked(), QByteArray(names[index]) == row.checked) << names[index];
            EXPECT_EQ(choices[index]->isEnabled(), row.enabled);
        }
        if (row.enabled) {
            QTest::mouseClick(choices[2], Qt::LeftButton);
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::authorized);
            QTest::mouseClick(choices[0], Qt::LeftButton);
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::denied);
            EXPECT_EQ(photos::PhotoLibrary(options()).authorizationStatus(), AuthorizationStatus::denied);
        }
    }
}

}  // namespace
}  // namespace hb::application
