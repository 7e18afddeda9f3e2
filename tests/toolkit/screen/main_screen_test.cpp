#include "toolkit/screen/main_screen.h"

#include "qt_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace hb::screen {
namespace {

// Whether a GUI application exists, and the scale Qt read when it started, last as long as the
// process: each case runs in a fresh process of its own (the "threadsafe" style runs this program
// again for just that case), so neither depends on which ran before it in this one.
class MainScreenScale : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Ends the fresh process: code 0 when the scale is as expected.
    [[noreturn]] static void exitComparing(double scale, double expected)
    {
        if (scale != expected) {
            std::fprintf(stderr, "main screen scale %g, expected %g\n", scale, expected);
            std::exit(1);
        }
        std::exit(0);
    }
};

TEST_F(MainScreenScale, IsOneWithoutAGuiApplication)
{
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance() != nullptr) {
                std::fprintf(stderr, "an application exists already\n");
                std::exit(2);
            }
            exitComparing(mainScreenScale(), 1.0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MainScreenScale, FollowsTheDisplaysScaleFactor)
{
    EXPECT_EXIT(
        {
            // Qt reads the factor when the application starts, as it would from a desktop session.
            ::setenv("QT_SCALE_FACTOR", "2", 1);
            hb::testing::application();
            exitComparing(mainScreenScale(), 2.0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hb::screen
