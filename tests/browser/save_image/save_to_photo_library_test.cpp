/*
 * Tests saveToPhotoLibrary against a PhotoLibrary that writes into a temporary folder, with a
 * PromptDouble answering the permission prompt with a fixed choice. Each test sets an
 * authorization status or a write-step hook, starts a save and runs the main queue until the
 * library's worker has finished. It then checks the reports, how often the prompt was asked, which
 * files were written and how often the application opened its settings page. A Report records one
 * callback: its error, its failed flag and whether it ran on the main thread.
 */
#include "browser/save_image/save_to_photo_library.h"
#include "photo_prompt_double.h"

#include "drawing/png/png.h"
#include "png_reader/png_reader.h"
#include "qt_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace hb::browser {
namespace {

using photos::AuthorizationStatus;

using photos::testing::PromptDouble;

struct Report {
    std::optional<ReportedError> error;
    bool failed = false;
    bool onMainThread = false;
};

// A 6 × 6 opaque image written at index × 4 as one packed run of 36 pixels. The first channel
// steps by 7 (at most 245) so every pixel differs, and a byte-for-byte match after decoding shows
// nothing was reordered.
render::Image checkerImage()
{
    render::Image image(6, 6);
    for (int index = 0; index < 36; ++index) {
        std::uint8_t *pixel = image.data() + index * 4;
        pixel[0] = static_cast<std::uint8_t>(index * 7);
        pixel[1] = index % 2 == 0 ? 255 : 0;
        pixel[2] = 90;
        pixel[3] = 255;
    }
    return image;
}

class SaveToPhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Photos go to Pictures/Huebloom under the temporary root, and the second path is given to the
    // library as its authorization location; the hook defaults to none.
    photos::LibraryOptions options(std::shared_ptr<photos::AuthorizationPrompt> prompt,
                                   photos::WriteStepHook hook = nullptr)
    {
        return {root.filePath(QStringLiteral("Pictures/Huebloom")), root.filePath(QStringLiteral("authorization")),
                std::move(prompt), std::move(hook)};
    }

    // Starts a save and runs the main queue until it reports, or until everything it set off is
    // over without a report (the library's worker has answered and nothing is left on the main
    // queue), which is the outcome when access is refused.
    std::vector<Report> saveAndCollect(photos::PhotoLibrary &library, std::optional<render::Image> image)
    {
        std::vector<Report> reports;
        std::atomic<bool> settled{false};
        saveToPhotoLibrary(
            library, application, std::move(image), [&](std::optional<ReportedError> error, bool failed) {
                // Records whether the callback ran on the application's main thread, which the
                // tests require.
                reports.push_back({std::move(error), failed, QThread::currentThread() == qApp->thread()});
            });
        // An empty change queued on the library's worker marks the point where the worker has done
        // what was queued before it. Three rounds cover the longest chain: the prompt on the main
        // queue, its answer on the worker, the change that answer queues.
        for (int round = 0; round < 3; ++round) {
            settled = false;
            // The empty change's completion sets `settled` once the worker has reached it, so
            // everything queued before it is done.
            library.performChanges([](photos::ChangeRequest &) {},
                                   [&](bool, std::optional<photos::Error>) { settled = true; });
            while (!settled) {
                QCoreApplication::processEvents();
            }
            // One more pass delivers anything the worker posted back to the main queue just before
            // the marker.
            QCoreApplication::processEvents();
        }
        return reports;
    }

    QStringList savedFiles() const
    {
        return QDir(root.filePath(QStringLiteral("Pictures/Huebloom"))).entryList(QDir::Files | QDir::Hidden);
    }

    QApplication &qtApplication = hb::testing::application();
    QTemporaryDir root;
    int settingsPagesOpened = 0;
    // The callback counts settings-page openings, the only sign of refused access, since that path
    // sends no report.
    application::Application application{[this] { ++settingsPagesOpened; }};
};

TEST_F(SaveToPhotoLibraryTest, EveryAuthorisationStatusTakesItsBranch)
{
    enum class Expect { saved, authorizationFailed, settingsPage };
    struct Case {
        const char *name;
        int status;
        bool promptAllows;
        int prompts;
        Expect expect;
    };
    // Status numbers are cast into AuthorizationStatus: 0 to 3 take their named branches, and 4 or
    // above is asked as not determined.
    const Case cases[] = {
        {"not determined, allowed", 0, true, 1, Expect::saved},
        {"not determined, declined", 0, false, 1, Expect::authorizationFailed},
        {"restricted", 1, true, 0, Expect::settingsPage},
        {"denied", 2, true, 0, Expect::settingsPage},
        {"authorized", 3, true, 0, Expect::saved},
        // The library keeps no "limited" and no number it does not know: each asks as not asked.
        {"limited counts as not asked, allowed", 4, true, 1, Expect::saved},
        {"a status above 4 counts as not asked, declined", 5, false, 1, Expect::authorizationFailed},
        {"a much larger status too", 77, true, 1, Expect::saved},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Removing Pictures for each row makes savedFiles count only this row's output.
        QDir(root.filePath(QStringLiteral("Pictures"))).removeRecursively();
        settingsPagesOpened = 0;
        auto prompt = std::make_shared<PromptDouble>(row.promptAllows);
        photos::PhotoLibrary library(options(prompt));
        library.setAuthorizationStatus(static_cast<AuthorizationStatus>(row.status));

        const std::vector<Report> reports = saveAndCollect(library, checkerImage());

        EXPECT_EQ(prompt->timesAsked, row.prompts);
        switch (row.expect) {
        case Expect::saved:
            ASSERT_EQ(reports.size(), 1U);
            EXPECT_FALSE(reports[0].error.has_value());
            EXPECT_FALSE(reports[0].failed);
            EXPECT_TRUE(reports[0].onMainThread);
            EXPECT_EQ(savedFiles().size(), 1);
            EXPECT_EQ(settingsPagesOpened, 0);
            break;
        case Expect::authorizationFailed:
            ASSERT_EQ(reports.size(), 1U);
            ASSERT_TRUE(reports[0].error.has_value());
            EXPECT_EQ(reports[0].error->saveImageError(), SaveImageError::photoAuthorizationFailed);
            EXPECT_TRUE(reports[0].failed);
            EXPECT_TRUE(reports[0].onMainThread);
            EXPECT_TRUE(savedFiles().isEmpty());
            EXPECT_EQ(settingsPagesOpened, 0);
            break;
        // Restricted and denied neither prompt nor report; they open the settings page exactly
        // once.
        case Expect::settingsPage:
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(savedFiles().isEmpty());
            EXPECT_EQ(settingsPagesOpened, 1);
            break;
        }
    }
}

TEST_F(SaveToPhotoLibraryTest, AFreshInstallAsksOnceThenSendsToTheSettingsPage)
{
    // The prompt declines. The first save asks and reports failure, and the next two find the
    // stored refusal and open settings without asking again.
    auto prompt = std::make_shared<PromptDouble>(false);
    photos::PhotoLibrary library(options(prompt));
    const std::vector<Report> first = saveAndCollect(library, checkerImage());
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].error->saveImageError(), SaveImageError::photoAuthorizationFailed);
    for (int tap = 0; tap < 2; ++tap) {
        EXPECT_TRUE(saveAndCollect(library, checkerImage()).empty());
    }
    EXPECT_EQ(prompt->timesAsked, 1);
    EXPECT_EQ(settingsPagesOpened, 2);
}

TEST_F(SaveToPhotoLibraryTest, NoImageIsReportedAtOnceWithoutAskingAnything)
{
    auto prompt = std::make_shared<PromptDouble>(true);
    photos::PhotoLibrary library(options(prompt));
    std::vector<Report> reports;
    // A missing image fails synchronously with noImage before any authorization, so the status
    // stays notDetermined.
    saveToPhotoLibrary(library, application, std::nullopt, [&](std::optional<ReportedError> error, bool failed) {
        reports.push_back({std::move(error), failed, true});
    });
    // Reported before the call returned.
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].error->saveImageError(), SaveImageError::noImage);
    EXPECT_TRUE(reports[0].failed);
    EXPECT_EQ(library.authorizationStatus(), AuthorizationStatus::notDetermined);
    EXPECT_EQ(prompt->timesAsked, 0);
}

TEST_F(SaveToPhotoLibraryTest, TwoQuickSavesGiveTwoPicturesOfTheImage)
{
    photos::PhotoLibrary library(options(std::make_shared<PromptDouble>(true)));
    library.setAuthorizationStatus(AuthorizationStatus::authorized);
    const render::Image image = checkerImage();
    int successes = 0;
    for (int tap = 0; tap < 2; ++tap) {
        // Both saves start before either finishes. The loop runs events until both succeed,
        // showing that concurrent saves write two separate files.
        saveToPhotoLibrary(library, application, image, [&](std::optional<ReportedError> error, bool failed) {
            successes += !error && !failed ? 1 : 0;
        });
    }
    while (successes < 2) {
        QCoreApplication::processEvents();
    }
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 2);
    for (const QString &name : files) {
        QFile file(QDir(root.filePath(QStringLiteral("Pictures/Huebloom"))).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each saved file is decoded and compared byte for byte with the source pixels.
        const auto decoded = png::testing::decode(
            {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(std::equal(decoded.value().pixels.begin(), decoded.value().pixels.end(), image.bytes().begin(),
                               image.bytes().end()));
    }
}

TEST_F(SaveToPhotoLibraryTest, TheLibrarysFailureIsReportedWithItsOwnDescription)
{
    // No prompt is needed since the status is authorized. The hook fails only the write step with
    // ENOSPC and passes every other step with 0.
    photos::PhotoLibrary library(
        options(nullptr, [](photos::WriteStep step) { return step == photos::WriteStep::write ? ENOSPC : 0; }));
    library.setAuthorizationStatus(AuthorizationStatus::authorized);
    const std::vector<Report> reports = saveAndCollect(library, checkerImage());
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_TRUE(reports[0].failed);
    ASSERT_TRUE(reports[0].error.has_value());
    ASSERT_NE(reports[0].error->photoLibraryError(), nullptr);
    // The shown text is the library error's own description, which for ENOSPC contains "disk is
    // full".
    EXPECT_EQ(reports[0].error->localizedDescription(), reports[0].error->photoLibraryError()->localizedDescription);
    EXPECT_TRUE(reports[0].error->localizedDescription().contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST(SaveImageError, DescriptionsForLogsAndForPeople)
{
    struct Case {
        SaveImageError error;
        int code;
        const char *debug;
        const char *shown;
    };
    // Each row gives the error's code, its debug text for logs and the generic shown text that
    // names the domain and code.
    for (const Case &row : {Case{SaveImageError::photoAuthorizationFailed, 0, "Photo authorization failed",
                                 "The operation couldn’t be completed. (Huebloom.SaveImageError error 0.)"},
                            Case{SaveImageError::noImage, 1, "No image",
                                 "The operation couldn’t be completed. (Huebloom.SaveImageError error 1.)"}}) {
        EXPECT_EQ(code(row.error), row.code);
        EXPECT_EQ(debugDescription(row.error), QString::fromUtf8(row.debug));
        const ReportedError reported(row.error);
        EXPECT_EQ(reported.domain(), QStringLiteral("Huebloom.SaveImageError"));
        EXPECT_EQ(reported.code(), row.code);
        EXPECT_EQ(reported.localizedDescription(), QString::fromUtf8(row.shown));
        // The debug text never reaches the person.
        EXPECT_FALSE(reported.localizedDescription().contains(debugDescription(row.error)));
    }
}

}  // namespace
}  // namespace hb::browser
