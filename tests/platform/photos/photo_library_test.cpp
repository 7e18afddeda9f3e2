/*
 * Tests PhotoLibrary, which keeps a stored permission answer in a status file, and asks through an
 * AuthorizationPrompt only while no answer is stored. It saves the images passed through
 * performChanges as PNG files in its asset folder, with completions reported on its worker thread.
 * The helpers wait on promises while turning the main event loop, because the prompt is shown from
 * there. A WriteStepHook injects an errno into a chosen write step to reach each error code, and a
 * real small disk is used when one is named. The dialog prompt is driven by keys and clicks while
 * it is modal, and pathLines is checked against widths taken from font metrics.
 */
#include "photo_prompt_double.h"
#include "platform/photos/photo_library.h"

#include "platform/photos/access_prompt_p.h"
#include "platform/photos/path_lines.h"

#include "drawing/png/png.h"
#include "png_reader/png_reader.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::photos {
namespace {

using photos::testing::PromptDouble;

// Runs the main queue until the future is ready: the prompt is shown from there.
template <typename T>
T await(std::future<T> &future)
{
    // Waiting without processing events would never let the main-thread work run, so the future
    // would never become ready.
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return future.get();
}

// What a completion reported, plus whether it ran on the library's worker thread.
struct Outcome {
    bool success = false;
    std::optional<Error> error;
    bool onWorker = false;
};

render::Image gradientImage(int width, int height, std::uint8_t seed)
{
    // Each pixel is four bytes at x × 4 within a row of stride bytes. The seed changes the first
    // and third bytes, so images with different seeds decode apart. Example: at x = 40 with seed
    // 10, the first byte is 280 + 10 = 290, which becomes 34 after the cast.
    render::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t *pixel =
                image.data() + (static_cast<std::size_t>(y) * image.stride()) + static_cast<std::size_t>(x) * 4;
            pixel[0] = static_cast<std::uint8_t>(x * 7 + seed);
            pixel[1] = static_cast<std::uint8_t>(y * 5);
            pixel[2] = seed;
            pixel[3] = 255;
        }
    }
    return image;
}

// Every entry of the folder, hidden ones included, so that a left-over temporary file shows.
QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        ASSERT_TRUE(root.isValid());
    }

    LibraryOptions options(std::shared_ptr<AuthorizationPrompt> prompt = nullptr, WriteStepHook hook = nullptr) const
    {
        // Both paths lie under the temporary root, so each test starts with no asset folder and no
        // stored answer.
        return {root.filePath(QStringLiteral("Pictures/Huebloom")),
                root.filePath(QStringLiteral("state/authorization")), std::move(prompt), std::move(hook)};
    }

    static AuthorizationStatus request(PhotoLibrary &library, bool *onWorker = nullptr)
    {
        std::promise<std::pair<AuthorizationStatus, bool>> answer;
        auto future = answer.get_future();
        // The callback captures answer and library by reference; that holds because await does not
        // return until the callback has run.
        library.requestAuthorization([&](AuthorizationStatus status) {
            answer.set_value({status, library.isWorkerThread()});
        });
        // The pair is the status and whether the callback ran on the worker thread.
        const auto [status, worker] = await(future);
        if (onWorker != nullptr) {
            *onWorker = worker;
        }
        return status;
    }

    static Outcome save(PhotoLibrary &library, std::vector<render::Image> images)
    {
        std::promise<Outcome> promise;
        auto future = promise.get_future();
        library.performChanges(
            [images = std::move(images)](ChangeRequest &change) mutable {
                for (auto &image : images) {
                    change.creationRequestForAssetFromImage(std::move(image));
                }
            },
            [&](bool success, std::optional<Error> error) {
                promise.set_value({success, std::move(error), library.isWorkerThread()});
            });
        return await(future);
    }

    QTemporaryDir root;
};

TEST_F(PhotoLibraryTest, AskingPromptsOnlyWhileUndeterminedAndRemembersTheAnswerAcrossLaunches)
{
    struct Case {
        const char *name;
        bool allow;
        AuthorizationStatus answered;
    };
    for (const Case &row : {Case{"allowed", true, AuthorizationStatus::authorized},
                            Case{"declined", false, AuthorizationStatus::denied}}) {
        SCOPED_TRACE(row.name);
        // The status file is removed so that each row starts undetermined, whatever the previous
        // row stored.
        QFile::remove(root.filePath(QStringLiteral("state/authorization")));
        auto prompt = std::make_shared<PromptDouble>(row.allow);
        {
            // This library is destroyed at the end of the block, so the relaunch below can learn
            // the answer only from the status file.
            PhotoLibrary library(options(prompt));
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::notDetermined);
            bool onWorker = false;
            EXPECT_EQ(request(library, &onWorker), row.answered);
            EXPECT_TRUE(onWorker);
            EXPECT_EQ(prompt->folderShown, library.assetFolder());
            // Asked once: the second request is answered from what was stored.
            EXPECT_EQ(request(library), row.answered);
            // timesAsked counts prompts. It stays at 1 here and after the relaunch, which shows
            // the stored answer was used both times.
            EXPECT_EQ(prompt->timesAsked, 1);
        }
        PhotoLibrary relaunched(options(prompt));
        EXPECT_EQ(relaunched.authorizationStatus(), row.answered);
        EXPECT_EQ(request(relaunched), row.answered);
        EXPECT_EQ(prompt->timesAsked, 1);
    }
}

TEST_F(PhotoLibraryTest, OnlyTheStatusesTheLibraryWritesAreReadBackAnythingElseAsksAgain)
{
    struct Case {
        const char *name;
        const char *fileContent;
        AuthorizationStatus reads;
    };
    const Case cases[] = {
        {"restricted", "1\n", AuthorizationStatus::restricted},
        {"denied", "2\n", AuthorizationStatus::denied},
        {"authorized", "3\n", AuthorizationStatus::authorized},
        // A stored "limited" must not lock saving out: a folder has no limited access.
        {"limited, from an older file", "4\n", AuthorizationStatus::notDetermined},
        {"a number the library never writes", "5\n", AuthorizationStatus::notDetermined},
        {"a much larger one", "99\n", AuthorizationStatus::notDetermined},
        {"empty", "", AuthorizationStatus::notDetermined},
        {"a word", "three", AuthorizationStatus::notDetermined},
        {"negative", "-1", AuthorizationStatus::notDetermined},
        {"not whole", "3.5", AuthorizationStatus::notDetermined},
        {"not text", "\xff\xfe", AuthorizationStatus::notDetermined},
    };
    // All rows reuse one status file, which is truncated and rewritten before each fresh library
    // reads it.
    const QString path = root.filePath(QStringLiteral("state/authorization"));
    QDir().mkpath(root.filePath(QStringLiteral("state")));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.fileContent);
        file.close();
        auto prompt = std::make_shared<PromptDouble>(true);
        PhotoLibrary library(options(prompt));
        EXPECT_EQ(library.authorizationStatus(), row.reads);
        // Only an undetermined status leads to the prompt. The double allows, so those rows end
        // authorized, while stored statuses come back unchanged without a prompt.
        const bool asks = row.reads == AuthorizationStatus::notDetermined;
        EXPECT_EQ(request(library), asks ? AuthorizationStatus::authorized : row.reads);
        EXPECT_EQ(prompt->timesAsked, asks ? 1 : 0);
    }
}

TEST_F(PhotoLibraryTest, AStatusTheLibraryDoesNotKeepIsStoredAsNotAsked)
{
    for (const int raw : {4, 5, 99}) {
        SCOPED_TRACE(raw);
        PhotoLibrary library(options());
        // Setting denied first makes the unknown value replace a stored answer, rather than meet
        // an empty file.
        library.setAuthorizationStatus(AuthorizationStatus::denied);
        library.setAuthorizationStatus(static_cast<AuthorizationStatus>(raw));
        EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::notDetermined);
        // A second library reads the file, so this checks what was stored and not only what is in
        // memory.
        EXPECT_EQ(PhotoLibrary(options()).authorizationStatus(), AuthorizationStatus::notDetermined);
    }
}

TEST_F(PhotoLibraryTest, APromptClosedWithoutAnAnswerLeavesTheStatusNotAsked)
{
    auto closed = std::make_shared<PromptDouble>(PromptAnswer::none);
    {
        PhotoLibrary library(options(closed));
        // PromptAnswer::none gives notDetermined and is not stored, so the second request prompts
        // again and no file appears.
        EXPECT_EQ(request(library), AuthorizationStatus::notDetermined);
        // Asked again, not sent to the settings page as a refusal would be.
        EXPECT_EQ(request(library), AuthorizationStatus::notDetermined);
        EXPECT_EQ(closed->timesAsked, 2);
    }
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("state/authorization"))));
    auto answered = std::make_shared<PromptDouble>(PromptAnswer::allow);
    PhotoLibrary relaunched(options(answered));
    EXPECT_EQ(relaunched.authorizationStatus(), AuthorizationStatus::notDetermined);
    EXPECT_EQ(request(relaunched), AuthorizationStatus::authorized);
    EXPECT_EQ(answered->timesAsked, 1);
}

// A FIFO at the status file's path would block a plain open for ever, waiting for a writer.
TEST_F(PhotoLibraryTest, AStatusPathThatIsNoRegularFileReadsAsUndeterminedWithoutBlocking)
{
    const QString path = root.filePath(QStringLiteral("state/authorization"));
    QDir().mkpath(root.filePath(QStringLiteral("state")));
    // Opening a FIFO for reading waits until a writer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::promise<void> opened;
    // Shared so that the watchdog can hold its own copy while the main thread fulfils the promise.
    std::shared_future<void> done = opened.get_future().share();
    std::atomic<bool> hung{false};
    // Should the library block, a writer lets it go on after a while and the test fails.
    std::thread watchdog([&, done] {
        // After 20 seconds without the signal, opening the write end non-blocking lets a blocked
        // reader return, so the test fails instead of hanging. hung is atomic because it is
        // written on the watchdog thread and read on the test thread.
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            hung = true;
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
    // The library reads its status here, on the test thread; set_value then tells the watchdog to
    // stand down.
    const AuthorizationStatus status = PhotoLibrary(options()).authorizationStatus();
    opened.set_value();
    watchdog.join();
    EXPECT_FALSE(hung) << "reading the status blocked";
    EXPECT_EQ(status, AuthorizationStatus::notDetermined);
}

// A kill in the middle of a save leaves a whole picture under a hidden temporary name; the next
// start removes those whose writer has ended, and no other file.
TEST_F(PhotoLibraryTest, TemporariesOfEndedWritersAreRemovedAtStart)
{
    const QDir folder(root.filePath(QStringLiteral("Pictures/Huebloom")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // No process has a number this large; the running test program does.
    const QString ended = QStringLiteral(".new-asset-2147483646-1-2");
    // Temporary names carry a process number after the prefix: ended names a process that cannot
    // exist, and running names this test's own process.
    const QString running =
        QStringLiteral(".new-asset-") + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-3-4");
    // The four files are an ended temporary, this process's temporary, a finished picture and an
    // unrelated hidden file; only the first may be removed.
    for (const QString &name : {ended, running, QStringLiteral("IMG_20260101_000000.png"), QStringLiteral(".hidden")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    PhotoLibrary library(options());
    ASSERT_TRUE(save(library, {gradientImage(4, 4, 1)}).success);  // runs after the clean-up
    const QStringList files = folderEntries(folder.path());
    EXPECT_FALSE(files.contains(ended));
    EXPECT_TRUE(files.contains(running));
    EXPECT_TRUE(files.contains(QStringLiteral("IMG_20260101_000000.png")));
    EXPECT_TRUE(files.contains(QStringLiteral(".hidden")));
    // Four files: the three that are kept plus the picture the save adds.
    EXPECT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PhotoLibraryTest, EachSaveAddsANewPictureWithTheImagesPixels)
{
    PhotoLibrary library(options());
    const render::Image first = gradientImage(24, 24, 10);
    const render::Image second = gradientImage(24, 24, 200);
    // Quick saves land in the same second, so they would have the same name without a number.
    const Outcome one = save(library, {first});
    const Outcome two = save(library, {second});
    // The first two saves add one picture each and the third adds two, so four files result and
    // each image appears twice.
    const Outcome both = save(library, {first, second});
    for (const Outcome *outcome : {&one, &two, &both}) {
        EXPECT_TRUE(outcome->success);
        EXPECT_FALSE(outcome->error.has_value());
        EXPECT_TRUE(outcome->onWorker);
    }

    const QStringList files = folderEntries(library.assetFolder());
    ASSERT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    int matchesFirst = 0;
    int matchesSecond = 0;
    for (const QString &name : files) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("IMG_")) && name.endsWith(QStringLiteral(".png")))
            << name.toStdString();
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The decoded pixel bytes are compared with the source image's bytes, so a file matches
        // only a byte-exact copy.
        const auto decoded = png::testing::decode(
            {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        ASSERT_TRUE(decoded) << decoded.error().message;
        const auto pixels = std::vector<std::uint8_t>(decoded.value().pixels);
        const auto asVector = [](const render::Image &image) {
            return std::vector<std::uint8_t>(image.bytes().begin(), image.bytes().end());
        };
        matchesFirst += pixels == asVector(first) ? 1 : 0;
        matchesSecond += pixels == asVector(second) ? 1 : 0;
    }
    EXPECT_EQ(matchesFirst, 2);
    EXPECT_EQ(matchesSecond, 2);
}

TEST_F(PhotoLibraryTest, AnExistingFileIsNeverReplaced)
{
    PhotoLibrary library(options());
    QDir().mkpath(library.assetFolder());
    // Take the names of this second and the next few, whichever the save lands in.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Names are taken for five consecutive seconds, so the save lands in one of them even if the
    // clock moves on in between.
    for (int second = 0; second < 5; ++second) {
        const QString name = QStringLiteral("IMG_") + now.addSecs(second).toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                             QStringLiteral(".png");
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        taken << name;
    }
    ASSERT_TRUE(save(library, {gradientImage(4, 4, 1)}).success);
    const QStringList files = folderEntries(library.assetFolder());
    // The save must pick a free name instead. One more file, and unchanged contents in the others,
    // show that none was replaced.
    EXPECT_EQ(files.size(), taken.size() + 1);
    for (const QString &name : taken) {
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep me")) << name.toStdString();
    }
}

TEST_F(PhotoLibraryTest, AFailedChangeSaysWhyAndLeavesNoFile)
{
    struct Case {
        const char *name;
        WriteStep step;
        int error;
        Error::Code code;
        const char *describedAs;
    };
    // errno values map to codes: ENOSPC and EDQUOT give diskFull, EACCES and EROFS while making
    // the temporary file give folderNotWritable, EACCES while making the folder gives
    // folderNotCreated, and EIO on publish gives writeFailed.
    const Case cases[] = {
        {"disk full while writing", WriteStep::write, ENOSPC, Error::Code::diskFull, "disk is full"},
        {"disk full while flushing", WriteStep::flush, ENOSPC, Error::Code::diskFull, "disk is full"},
        {"quota used up", WriteStep::write, EDQUOT, Error::Code::diskFull, "disk is full"},
        {"folder refuses new files", WriteStep::createTemporaryFile, EACCES, Error::Code::folderNotWritable,
         "cannot be written to"},
        {"read-only disk", WriteStep::createTemporaryFile, EROFS, Error::Code::folderNotWritable,
         "cannot be written to"},
        {"folder cannot be made", WriteStep::createFolder, EACCES, Error::Code::folderNotCreated,
         "could not be created"},
        {"input/output error on rename", WriteStep::publish, EIO, Error::Code::writeFailed,
         "could not be saved in the folder"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Atomic because the hook is called from the worker thread.
        std::atomic<int> calls{0};
        // The failure hits the second picture of the change: the first, already named, goes too.
        PhotoLibrary library(options(nullptr, [&](WriteStep step) {
            // Returning 0 lets a step go ahead; a nonzero value is the errno that the step fails
            // with.
            if (step != row.step) {
                return 0;
            }
            // The folder is made once per change, so it fails on its first call; every other step
            // fails on its second call, which belongs to the second picture. Example: for write,
            // the first picture makes calls 1 and passes, and the second makes it 2 and fails.
            // Because || stops early, calls is only incremented for steps other than createFolder.
            return row.step == WriteStep::createFolder || ++calls == 2 ? row.error : 0;
        }));
        const Outcome outcome = save(library, {gradientImage(8, 8, 3), gradientImage(8, 8, 4)});
        EXPECT_FALSE(outcome.success);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, row.code);
        EXPECT_TRUE(outcome.error->localizedDescription.contains(QLatin1String(row.describedAs)))
            << outcome.error->localizedDescription.toStdString();
        // This list is empty even when the folder was never made, since listing a missing folder
        // gives no entries.
        EXPECT_EQ(folderEntries(library.assetFolder()), QStringList());
    }
}

TEST_F(PhotoLibraryTest, AFolderInTheWayOfTheLibraryFailsTheChange)
{
    // A plain file where a folder should be: cannot be made, whoever runs the test (even root).
    QDir().mkpath(root.filePath(QStringLiteral("Pictures")));
    QFile blocker(root.filePath(QStringLiteral("Pictures/Huebloom")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PhotoLibrary library(options());
    const Outcome outcome = save(library, {gradientImage(8, 8, 3)});
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, Error::Code::folderNotCreated);
    // The description includes the asset folder's path.
    EXPECT_TRUE(outcome.error->localizedDescription.contains(library.assetFolder()));
    // Only the blocking file remains, and nothing else appears beside it.
    EXPECT_EQ(folderEntries(root.filePath(QStringLiteral("Pictures"))), QStringList{QStringLiteral("Huebloom")});
}

TEST_F(PhotoLibraryTest, AnEmptyImageIsRefusedWithoutTouchingTheDisk)
{
    PhotoLibrary library(options());
    const Outcome outcome = save(library, {render::Image()});
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, Error::Code::invalidImage);
    // The asset folder is never even created.
    EXPECT_FALSE(QFileInfo::exists(library.assetFolder()));
}

}  // namespace
}  // namespace hb::photos

namespace hb::photos {
namespace {

// A real full disk: CTest runs this in a private mount namespace with a small tmpfs whose path is
// in HB_SMALL_DISK (see CMakeLists.txt); elsewhere it is skipped.
TEST_F(PhotoLibraryTest, ARealFullDiskFailsTheChangeAndLeavesNoFile)
{
    const QByteArray smallDisk = qgetenv("HB_SMALL_DISK");
    if (smallDisk.isEmpty()) {
        GTEST_SKIP() << "HB_SMALL_DISK names no small disk";
    }
    LibraryOptions small = options();
    // Only the asset folder moves to the small disk; the status file stays under the temporary
    // root.
    small.assetFolder = QString::fromLocal8Bit(smallDisk) + QStringLiteral("/Pictures/Huebloom");
    PhotoLibrary library(small);
    // Noise does not compress: a 256-pixel square is about 256 KiB, more than the disk holds.
    render::Image noise(256, 256);
    // A fixed seed makes every run write the same bytes; each step keeps the top 8 bits of a
    // linear congruential state.
    std::uint32_t state = 12345;
    for (std::uint8_t &byte : noise.bytes()) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    // The byte at offset 3 of every four-byte pixel is set to 255, the same byte gradientImage
    // sets to 255.
    for (std::size_t index = 3; index < noise.byteCount(); index += 4) {
        noise.data()[index] = 255;
    }
    const Outcome outcome = save(library, {noise});
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, Error::Code::diskFull);
    EXPECT_EQ(folderEntries(library.assetFolder()), QStringList());
}

// The permission prompt as a person meets it: shown over the window they work in, driven with the
// mouse and keys while it is on screen.
class DialogPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A solid 64 by 64 pixmap becomes the application icon, so the prompt's icon can be
        // compared with it pixel by pixel.
        QPixmap pixels(64, 64);
        pixels.fill(QColor(200, 40, 120));
        appIcon = QIcon(pixels);
        QApplication::setWindowIcon(appIcon);
        window.resize(640, 480);
        // The window is shown and made active so that the prompt has a window to open over.
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Clears the icon so that tests run later do not inherit it.
    void TearDown() override { QApplication::setWindowIcon(QIcon()); }

    // Asks with `folder`; `act` runs on the prompt while it is shown and must close it.
    PromptAnswer ask(const QString &folder, const std::function<void(QDialog &)> &act)
    {
        QApplication::setActiveWindow(&window);
        // The zero timer fires from inside askForAccess's wait, once the prompt is the active
        // modal widget. The lambda captures by reference and runs before ask returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no prompt on screen";
                return;
            }
            shownParent = dialog->parentWidget();
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                // Labels are recorded by object name for later checks. Text labels must be plain
                // text, so that a path holding markup is shown as written. The folder label must
                // not wrap, so that its only breaks are the newlines in its text.
                labels[label->objectName()] = label->text();
                EXPECT_TRUE(label->pixmap().isNull() ? label->textFormat() == Qt::PlainText : true)
                    << label->objectName().toStdString() << " is read as markup";
                EXPECT_FALSE(label->wordWrap() && label->objectName() == QStringLiteral("folder"));
                if (!label->pixmap().isNull()) {
                    iconShown = label->pixmap().toImage();
                }
            }
            act(*dialog);
            // A prompt left open is rejected so that askForAccess returns and the test cannot
            // hang.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the prompt is still open";
                dialog->done(QDialog::Rejected);
            }
        });
        return detail::DialogAuthorizationPrompt().askForAccess(folder);
    }

    static QPushButton *button(QDialog &dialog, const QString &text)
    {
        // Matches the exact button text, including the typographic apostrophe in "Don’t Allow".
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Declared before window, so the application exists before the widget is constructed.
    QApplication &application = hb::testing::application();
    QIcon appIcon;
    QWidget window;
    QWidget *shownParent = nullptr;
    std::map<QString, QString> labels;
    QImage iconShown;
};

TEST_F(DialogPromptTest, OnlyTheTwoButtonsAnswerClosingItIsNoAnswer)
{
    struct Case {
        const char *name;
        std::function<void(QDialog &)> act;
        PromptAnswer answer;
    };
    // Enter takes the default button; Escape and closing the window each give none.
    const Case cases[] = {
        {"Allow clicked",
         [](QDialog &dialog) { QTest::mouseClick(button(dialog, QStringLiteral("Allow")), Qt::LeftButton); },
         PromptAnswer::allow},
        {"Don’t Allow clicked",
         [](QDialog &dialog) { QTest::mouseClick(button(dialog, QStringLiteral("Don’t Allow")), Qt::LeftButton); },
         PromptAnswer::dontAllow},
        {"Enter takes the default, Allow", [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Return); },
         PromptAnswer::allow},
        // None of these is a refusal.
        {"Escape", [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, PromptAnswer::none},
        {"its window closed", [](QDialog &dialog) { dialog.windowHandle()->close(); }, PromptAnswer::none},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ask(QStringLiteral("/tmp/pictures"), row.act), row.answer);
        // The prompt's parent must be the window made active before asking.
        EXPECT_EQ(shownParent, &window) << "opens over the window the person works in";
    }
}

// At logout the app gets SIGTERM and quits its event loop while the prompt may be up.
TEST_F(DialogPromptTest, TheAppEndingWhileThePromptIsUpIsNoAnswer)
{
    std::optional<PromptAnswer> answer;
    // ask runs inside exec, and the act quits that loop while the prompt is up; askForAccess must
    // still return, with none, before exec returns.
    QTimer::singleShot(
        0, [&] { answer = ask(QStringLiteral("/tmp/pictures"), [](QDialog &) { QCoreApplication::quit(); }); });
    QCoreApplication::exec();
    // answer stays empty if ask never returned.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, PromptAnswer::none);
}

TEST_F(DialogPromptTest, ShowsTheAppsIconAndTheFolderAsPlainTextBrokenOnlyAtSeparators)
{
    // The path mixes an ampersand with HTML-like tags, which a rich-text label would render or
    // drop.
    const QString folder =
        QStringLiteral("/home/anne-marie-de-la-fontaine/Bilder & <img src=\"face.png\"> <b>Pictures</b>/Huebloom");
    ask(folder, [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // The icon is compared at 64 pixels, the size it was made at.
    EXPECT_EQ(iconShown, appIcon.pixmap(64, 64).toImage()) << "the app's own icon, not a question mark";
    const QStringList lines = labels[QStringLiteral("folder")].split(QLatin1Char('\n'));
    // Joining the lines must give back the path unchanged, and every line but the last must end at
    // a separator.
    EXPECT_EQ(lines.join(QString()), folder) << "the whole path, as written";
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        EXPECT_TRUE(lines[index].endsWith(QLatin1Char('/'))) << "broken inside a name: " << lines[index].toStdString();
    }
}

TEST(PathLines, BreakOnlyAfterSeparatorsAndShortenANameTooWideOnItsOwn)
{
    hb::testing::application();
    const QFontMetrics metrics(QApplication::font());
    const QString path = QStringLiteral("/home/anne-marie/Pictures/Huebloom");
    struct Case {
        const char *name;
        int width;
        QStringList lines;
    };
    // The widths come from the same metrics that pathLines is given, so each row's break points
    // are exact. Example: a width equal to the advance of the second segment with its slash fits
    // one segment per line, which gives four lines.
    const Case cases[] = {
        {"wide enough for all", metrics.horizontalAdvance(path), {path}},
        {"two lines",
         std::max(metrics.horizontalAdvance(QStringLiteral("/home/anne-marie/")),
                  metrics.horizontalAdvance(QStringLiteral("Pictures/Huebloom"))),
         {QStringLiteral("/home/anne-marie/"), QStringLiteral("Pictures/Huebloom")}},
        {"a name each",
         metrics.horizontalAdvance(QStringLiteral("anne-marie/")),
         {QStringLiteral("/home/"), QStringLiteral("anne-marie/"), QStringLiteral("Pictures/"),
          QStringLiteral("Huebloom")}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pathLines(path, metrics, row.width), row.lines);
    }
    // This width is less than the second segment needs, so that segment cannot fit on its own and
    // must be shortened.
    const int narrow = metrics.horizontalAdvance(QStringLiteral("Pictures/"));
    const QStringList shortened = pathLines(path, metrics, narrow);
    ASSERT_EQ(shortened.size(), 4);
    // U+2026 is the ellipsis. The shortened segment keeps its first letter and its trailing slash,
    // and it fits the width.
    EXPECT_TRUE(shortened[1].contains(QChar(0x2026))) << shortened[1].toStdString();
    EXPECT_TRUE(shortened[1].startsWith(QLatin1Char('a')) && shortened[1].endsWith(QLatin1Char('/')))
        << "shortened in the middle: " << shortened[1].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shortened[1]), narrow);
}

}  // namespace
}  // namespace hb::photos
