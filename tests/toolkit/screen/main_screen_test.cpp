#include "toolkit/screen/main_screen.h"

#include "qt_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace hb::screen {
namespace {

// Must run before anything in this process creates the application.
TEST(MainScreenScale, IsOneWithoutAGuiApplication)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(mainScreenScale(), 1.0);
}

TEST(MainScreenScale, FollowsTheDisplaysScaleFactor)
{
    // Qt reads the factor when the application starts, as it would from a desktop session.
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    hb::testing::application();
    EXPECT_EQ(mainScreenScale(), 2.0);
}

}  // namespace
}  // namespace hb::screen
