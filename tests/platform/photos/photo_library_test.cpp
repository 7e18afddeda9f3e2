#include "platform/photos/photo_library.h"
#include "photo_prompt_double.h"

#include "platform/photos/access_prompt_p.h"

#include "platform/png/png.h"
#include "png_decoder/png_decoder.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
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
T await(std::future<T>& future)
{
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return future.get();
}

struct Outcome {
    bool success = false;
    std::optional<Error> error;
    bool onWorker = false;
};

render::Image gradientImage(int width, int height, std::uint8_t seed)
{
    render::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.data() + (static_cast<std::size_t>(y) * image.stride()) + static_cast<std::size_t>(x) * 4;
            pixel[0] = static_cast<std::uint8_t>(x * 7 + seed);
            pixel[1] = static_cast<std::uint8_t>(y * 5);
            pixel[2] = seed;
            pixel[3] = 255;
        }
    }
    return image;
}

// Every entry of the folder, hidden ones included, so that a left-over temporary file shows.
QStringList folderEntries(const QString& folder)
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
        return {root.filePath(QStringLiteral("Pictures/Huebloom")), root.filePath(QStringLiteral("state/authorization")),
                std::move(prompt), std::move(hook)};
    }

    static AuthorizationStatus request(PhotoLibrary& library, bool* onWorker = nullptr)
    {
        std::promise<std::pair<AuthorizationStatus, bool>> answer;
        auto future = answer.get_future();
        library.requestAuthorization([&](AuthorizationStatus status) { answer.set_value({status, library.isWorkerThread()}); });
        const auto [status, worker] = await(future);
        if (onWorker != nullptr) {
            *onWorker = worker;
        }
        return status;
    }

    static Outcome save(PhotoLibrary& library, std::vector<render::Image> images)
    {
        std::promise<Outcome> promise;
        auto future = promise.get_future();
        library.performChanges(
            [images = std::move(images)](ChangeRequest& change) mutable {
                for (auto& image : images) {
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
        const char* name;
        bool allow;
        AuthorizationStatus answered;
    };
    for (const Case& row : {Case{"allowed", true, AuthorizationStatus::authorized},
                            Case{"declined", false, AuthorizationStatus::denied}}) {
        SCOPED_TRACE(row.name);
        QFile::remove(root.filePath(QStringLiteral("state/authorization")));
        auto prompt = std::make_shared<PromptDouble>(row.allow);
        {
            PhotoLibrary library(options(prompt));
            EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::notDetermined);
            bool onWorker = false;
            EXPECT_EQ(request(library, &onWorker), row.answered);
            EXPECT_TRUE(onWorker);
            EXPECT_EQ(prompt->folderShown, library.assetFolder());
            // Asked once: the second request is answered from what was stored.
            EXPECT_EQ(request(library), row.answered);
            EXPECT_EQ(prompt->timesAsked, 1);
        }
        PhotoLibrary relaunched(options(prompt));
        EXPECT_EQ(relaunched.authorizationStatus(), row.answered);
        EXPECT_EQ(request(relaunched), row.answered);
        EXPECT_EQ(prompt->timesAsked, 1);
    }
}

TEST_F(PhotoLibraryTest, StoredStatusesAreAnsweredWithoutAPrompt)
{
    for (const int raw : {1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(raw);
        auto prompt = std::make_shared<PromptDouble>(true);
        PhotoLibrary library(options(prompt));
        library.setAuthorizationStatus(static_cast<AuthorizationStatus>(raw));
        PhotoLibrary relaunched(options(prompt));
        EXPECT_EQ(rawValue(relaunched.authorizationStatus()), raw);
        EXPECT_EQ(rawValue(request(relaunched)), raw);
        EXPECT_EQ(prompt->timesAsked, 0);
    }
}

TEST_F(PhotoLibraryTest, AStatusFileThatIsNotAWholeNumberReadsAsUndetermined)
{
    const QString path = root.filePath(QStringLiteral("state/authorization"));
    QDir().mkpath(root.filePath(QStringLiteral("state")));
    for (const char* content : {"", "three", "-1", "3.5", "\xff\xfe"}) {
        SCOPED_TRACE(content);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_EQ(PhotoLibrary(options()).authorizationStatus(), AuthorizationStatus::notDetermined);
    }
}

// A FIFO at the status file's path would block a plain open for ever, waiting for a writer.
TEST_F(PhotoLibraryTest, AStatusPathThatIsNoRegularFileReadsAsUndeterminedWithoutBlocking)
{
    const QString path = root.filePath(QStringLiteral("state/authorization"));
    QDir().mkpath(root.filePath(QStringLiteral("state")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::promise<void> opened;
    std::shared_future<void> done = opened.get_future().share();
    std::atomic<bool> hung{false};
    // Should the library block, a writer lets it go on after a while and the test fails.
    std::thread watchdog([&, done] {
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            hung = true;
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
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
    const QString running = QStringLiteral(".new-asset-") + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-3-4");
    for (const QString& name : {ended, running, QStringLiteral("IMG_20260101_000000.png"), QStringLiteral(".hidden")}) {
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
    const Outcome both = save(library, {first, second});
    for (const Outcome* outcome : {&one, &two, &both}) {
        EXPECT_TRUE(outcome->success);
        EXPECT_FALSE(outcome->error.has_value());
        EXPECT_TRUE(outcome->onWorker);
    }

    const QStringList files = folderEntries(library.assetFolder());
    ASSERT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    int matchesFirst = 0;
    int matchesSecond = 0;
    for (const QString& name : files) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("IMG_")) && name.endsWith(QStringLiteral(".png"))) << name.toStdString();
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto decoded = png::testing::decode({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        ASSERT_TRUE(decoded) << decoded.error().message;
        const auto pixels = std::vector<std::uint8_t>(decoded.value().pixels);
        const auto asVector = [](const render::Image& image) { return std::vector<std::uint8_t>(image.bytes().begin(), image.bytes().end()); };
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
    for (int second = 0; second < 5; ++second) {
        const QString name = QStringLiteral("IMG_") + now.addSecs(second).toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".png");
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        taken << name;
    }
    ASSERT_TRUE(save(library, {gradientImage(4, 4, 1)}).success);
    const QStringList files = folderEntries(library.assetFolder());
    EXPECT_EQ(files.size(), taken.size() + 1);
    for (const QString& name : taken) {
        QFile file(QDir(library.assetFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep me")) << name.toStdString();
    }
}

TEST_F(PhotoLibraryTest, AFailedChangeSaysWhyAndLeavesNoFile)
{
    struct Case {
        const char* name;
        WriteStep step;
        int error;
        Error::Code code;
        const char* describedAs;
    };
    const Case cases[] = {
        {"disk full while writing", WriteStep::write, ENOSPC, Error::Code::diskFull, "disk is full"},
        {"disk full while flushing", WriteStep::flush, ENOSPC, Error::Code::diskFull, "disk is full"},
        {"quota used up", WriteStep::write, EDQUOT, Error::Code::diskFull, "disk is full"},
        {"folder refuses new files", WriteStep::createTemporaryFile, EACCES, Error::Code::folderNotWritable, "cannot be written to"},
        {"read-only disk", WriteStep::createTemporaryFile, EROFS, Error::Code::folderNotWritable, "cannot be written to"},
        {"folder cannot be made", WriteStep::createFolder, EACCES, Error::Code::folderNotCreated, "could not be created"},
        {"input/output error on rename", WriteStep::publish, EIO, Error::Code::writeFailed, "could not be saved in the folder"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::atomic<int> calls{0};
        // The failure hits the second picture of the change: the first, already named, goes too.
        PhotoLibrary library(options(nullptr, [&](WriteStep step) {
            if (step != row.step) {
                return 0;
            }
            return row.step == WriteStep::createFolder || ++calls == 2 ? row.error : 0;
        }));
        const Outcome outcome = save(library, {gradientImage(8, 8, 3), gradientImage(8, 8, 4)});
        EXPECT_FALSE(outcome.success);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, row.code);
        EXPECT_TRUE(outcome.error->localizedDescription.contains(QLatin1String(row.describedAs)))
            << outcome.error->localizedDescription.toStdString();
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
    EXPECT_TRUE(outcome.error->localizedDescription.contains(library.assetFolder()));
    EXPECT_EQ(folderEntries(root.filePath(QStringLiteral("Pictures"))), QStringList{QStringLiteral("Huebloom")});
}

TEST_F(PhotoLibraryTest, AnEmptyImageIsRefusedWithoutTouchingTheDisk)
{
    PhotoLibrary library(options());
    const Outcome outcome = save(library, {render::Image()});
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, Error::Code::invalidImage);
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
    small.assetFolder = QString::fromLocal8Bit(smallDisk) + QStringLiteral("/Pictures/Huebloom");
    PhotoLibrary library(small);
    // Noise does not compress: a 256-pixel square is about 256 KiB, more than the disk holds.
    render::Image noise(256, 256);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise.bytes()) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    for (std::size_t index = 3; index < noise.byteCount(); index += 4) {
        noise.data()[index] = 255;
    }
    const Outcome outcome = save(library, {noise});
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, Error::Code::diskFull);
    EXPECT_EQ(folderEntries(library.assetFolder()), QStringList());
}

// The permission prompt belongs to the window the user is working in: it is that window's child,
// so it opens centred over it and stays above it, not somewhere on the screen on its own.
TEST(DialogAuthorizationPrompt, OpensOverTheActiveWindow)
{
    hb::testing::application();
    QWidget window;
    window.resize(640, 480);
    window.show();
    QApplication::setActiveWindow(&window);

    QWidget* prompt = nullptr;
    QWidget* promptParent = nullptr;
    QTimer::singleShot(0, [&] {
        prompt = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(prompt)) {
            promptParent = box->parentWidget();
            box->reject();
        }
    });
    const bool allowed = detail::DialogAuthorizationPrompt().askForAccess(QStringLiteral("/tmp/pictures"));
    ASSERT_NE(prompt, nullptr) << "the prompt was shown";
    EXPECT_EQ(promptParent, &window);
    EXPECT_FALSE(allowed) << "closing the prompt refuses";
}

}  // namespace
}  // namespace hb::photos
