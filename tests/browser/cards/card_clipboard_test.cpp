/*
 * Checks one click on a card's copy button end to end: the card's colour text is read back from
 * the X clipboard by a separate xclip process, the card shows a single "Copied" toast, and
 * analytics logs one select_item event with the entry's raw value. The helper keeps this process's
 * event loop running while xclip waits, because this process owns the clipboard and has to answer
 * xclip's request.
 */
#include "browser/cards/g_gradient_card_view.h"
#include "browser/color_text/color_text.h"
#include "card_test_support.h"

#include "browser/toasts/message.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace hb::browser {
namespace {

// Runs xclip while this program keeps its event loop turning: on X11 the clipboard's owner hands
// the text over when asked, so it must answer while the reader waits.
QString readClipboardFromAnotherProgram()
{
    QProcess process;
    // HB_XCLIP names the xclip program; asking for the UTF8_STRING target is why the output is
    // decoded with fromUtf8.
    process.start(qEnvironmentVariable("HB_XCLIP"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-out"),
                   QStringLiteral("-target"), QStringLiteral("UTF8_STRING")});
    // Each wait blocks at most 5 ms, and events are processed between waits, so the clipboard
    // request from xclip is served; waiting on xclip alone would leave it unanswered.
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        process.waitForFinished(5);
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(CardCopy, TheColourTextReachesTheDesktopClipboardWithTheToastAndTheEvent)
{
    // Skipped, not failed, when either variable is unset.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("HB_XCLIP")) {
        GTEST_SKIP() << "needs an X display and xclip (CTest starts both)";
    }
    testing::CardWorld world;
    // A layered entry: several lines, arrows and translucent colours.
    const Gradients entry = Gradients::aboveClouds;
    GGradientCardView card(entry, world.services(), app::settings::itemWidth.bind(world.store), &world.window);
    card.setGeometry(0, 0, 420, 600);
    world.window.show();

    QTest::mouseClick(card.copyButton(), Qt::LeftButton);

    const QString expected = QString::fromStdString(colorText(entry));
    // The expected text spans several lines, so the comparison also shows that line breaks survive
    // the trip through the clipboard.
    EXPECT_TRUE(expected.contains(QLatin1Char('\n')));
    EXPECT_EQ(readClipboardFromAnotherProgram(), expected);
    EXPECT_EQ(world.toastTexts(card), QStringList{QStringLiteral("Copied")});
    const std::vector<testing::LoggedEvent> events = world.events();
    // Exactly one event: the click must not log twice.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].name, QStringLiteral("select_item"));
    EXPECT_EQ(events[0].parameters, (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Copy")},
                                                 {QStringLiteral("value"), entry.rawValue()}}));
}

}  // namespace
}  // namespace hb::browser
