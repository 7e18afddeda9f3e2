#include "platform/pasteboard/pasteboard.h"

#include "qt_test_support.h"

#include <QCoreApplication>
#include <QProcess>

#include <QThread>

#include <gtest/gtest.h>

namespace hb::pasteboard {
namespace {

// Runs another program while this one keeps its event loop turning: on X11 the program that owns
// the clipboard hands the text over when asked, so it must answer while the other one waits.
QByteArray runAnswering(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        process.waitForFinished(5);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

class PasteboardUnderX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("HB_XCLIP")) {
            GTEST_SKIP() << "needs an X display and xclip (CTest starts both)";
        }
        hb::testing::application();
        xclip = qEnvironmentVariable("HB_XCLIP");
    }
    QString xclip;
};

TEST_F(PasteboardUnderX11, AnotherProgramReadsTheTextPutOnThePasteboard)
{
    const char *texts[] = {
        "#FF9A9E → #FAD0C4",
        "#A18CD1, #FBC2EB\n第二行",
        "only one line",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const QString expected = QString::fromUtf8(text);
        Pasteboard::general().setString(expected);
        const QByteArray read =
            runAnswering(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-out"),
                                 QStringLiteral("-target"), QStringLiteral("UTF8_STRING")});
        EXPECT_EQ(QString::fromUtf8(read), expected);
    }
}

TEST_F(PasteboardUnderX11, TextAnotherProgramPutOnTheClipboardIsReadBack)
{
    const QString text = QStringLiteral("copied elsewhere 渐变");
    // xclip stays in the background to serve the selection until another owner takes it.
    runAnswering(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-in")},
                 text.toUtf8());
    QString read;
    // xclip takes the selection some time after it starts: poll for up to five seconds.
    for (int attempt = 0; attempt < 500 && read != text; ++attempt) {
        QCoreApplication::processEvents();
        read = Pasteboard::general().string();
        if (read != text)
            QThread::msleep(10);
    }
    EXPECT_EQ(read, text);
    // Take the clipboard back so that the background xclip exits.
    Pasteboard::general().setString(QString());
}

}  // namespace
}  // namespace hb::pasteboard
