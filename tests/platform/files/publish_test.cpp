/*
 * Exercises file helpers in a private temporary folder per test. publishReplacing writes bytes to
 * a temporary file and renames it over an existing name. publishNew takes the first free name that
 * a naming function gives, removeStaleTemporaries clears leftover temporaries, followLinks
 * resolves chains of symbolic links, and readRegularFile reads only regular files. The options
 * carry the temporary prefix, the file mode and an optional StepHook. That hook is asked at each
 * PublishStep, and its answer (proceed, fail with an errno, or crash) lets a test stop a publish
 * at any step and then inspect what is left on disk.
 */
#include "platform/files/publish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace hb::files {
namespace {

namespace fs = std::filesystem;

// A private folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp fills the trailing XXXXXX in place through pattern.data(), so pattern then names
        // the folder it created.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    // remove_all also clears whatever a failing test left behind.
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path(const std::string &name) const { return m_folder + '/' + name; }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string read(const std::string &file)
    {
        std::ifstream stream(file, std::ios::binary);
        // A missing or unreadable file leaves the stream failed, so this returns an empty string.
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    static void write(const std::string &file, const std::string &bytes)
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << bytes;
    }

    // The prefix names the temporaries and 0600 is the mode the published file must carry.
    PublishOptions options(StepHook hook = nullptr) const { return {".name.saving-", 0600, true, std::move(hook)}; }

    std::string m_folder;
};

TEST_F(FilesTest, APublishedFileReplacesTheOldOneAndLeavesNoTemporary)
{
    write(path("name"), "old");
    const PublishResult result = publishReplacing(m_folder, "name", "new bytes", options());
    ASSERT_TRUE(result.published());
    EXPECT_EQ(result.path, path("name"));
    EXPECT_EQ(read(path("name")), "new bytes");
    // Only "name" remains, so the temporary was renamed, not copied.
    EXPECT_EQ(entries(), std::set<std::string>{"name"});
    struct stat info {};
    ASSERT_EQ(::stat(path("name").c_str(), &info), 0);
    // The 0777 mask drops the file-type bits, leaving only the permissions to compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Every step either completes or leaves the old file; a failure also takes its temporary away,
// a crash leaves it for the next start to find.
TEST_F(FilesTest, EachStepStoppedOrFailedLeavesTheOldFileOrTheNew)
{
    const PublishStep steps[] = {PublishStep::createTemporary, PublishStep::writeHead, PublishStep::writeTail,
                                 PublishStep::syncFile,        PublishStep::publish,   PublishStep::syncFolder};
    for (const PublishStep step : steps) {
        for (const bool crash : {false, true}) {
            // The trace value is step times ten plus crash, for example 31 for a crash at the
            // fourth step, which identifies the failing pair.
            SCOPED_TRACE(static_cast<int>(step) * 10 + crash);
            // The folder is rebuilt every round, so a temporary that a crash left in one round is
            // not counted in the next.
            fs::remove_all(m_folder);
            fs::create_directory(m_folder);
            write(path("name"), "old");
            const PublishResult result =
                publishReplacing(m_folder, "name", std::string(5000, 'n'), options([&](PublishStep at) {
                                     if (at != step) {
                                         return StepAnswer::proceed();
                                     }
                                     return crash ? StepAnswer::crash() : StepAnswer::fail(EIO);
                                 }));
            EXPECT_EQ(result.outcome, crash ? PublishResult::Outcome::crashed : PublishResult::Outcome::failed);
            EXPECT_EQ(result.step, step);
            // Only at syncFolder has the rename already happened, so the new bytes are visible
            // there.
            const bool renamed = step == PublishStep::syncFolder;
            EXPECT_EQ(read(path("name")), renamed ? std::string(5000, 'n') : "old");
            // A crash at writeHead leaves the file plus its temporary (2 entries), and a failure
            // there removes the temporary (1). A crash at createTemporary has made none yet (1),
            // and at syncFolder the temporary has become the file (1).
            const bool temporaryLeft = crash && step != PublishStep::createTemporary && !renamed;
            EXPECT_EQ(entries().size(), temporaryLeft ? 2u : 1u);
        }
    }
}

TEST_F(FilesTest, ANewFileNeverReplacesAnEntryOfTheFolder)
{
    write(path("IMG_1.png"), "keep");
    fs::create_directory(path("IMG_2.png"));
    // The link's target does not exist, yet the name still counts as taken, and nothing may be
    // created through it.
    fs::create_symlink(path("elsewhere"), path("IMG_3.png"));
    // Names 1 to 3 are taken by a file, a folder and a dangling link, so all three must be skipped
    // to reach IMG_4.png.
    const auto nameFor = [](int attempt) { return "IMG_" + std::to_string(attempt) + ".png"; };
    const PublishResult result = publishNew(m_folder, nameFor, "picture", options());
    ASSERT_TRUE(result.published());
    EXPECT_EQ(result.path, path("IMG_4.png"));
    EXPECT_EQ(read(path("IMG_4.png")), "picture");
    EXPECT_EQ(read(path("IMG_1.png")), "keep");
    EXPECT_FALSE(fs::exists(path("elsewhere")));
    EXPECT_EQ(entries(), (std::set<std::string>{"IMG_1.png", "IMG_2.png", "IMG_3.png", "IMG_4.png"}));
}

TEST_F(FilesTest, StaleTemporariesGoAndLiveOnesStay)
{
    const std::string prefix = ".name.saving-";
    // A name carrying this process's own number counts as live and must stay.
    const std::string own = prefix + std::to_string(::getpid()) + "-1-2";
    // No process has a number this large.
    const std::string ended = prefix + "2147483646-7-8";
    // The older form carries only the process number, with no further parts.
    const std::string endedOldForm = prefix + "2147483646";
    // Names without a process number are judged by age: the fresh one stays, and the one set two
    // hours back goes.
    const std::string unownedFresh = prefix + "Xa81bQ";
    const std::string unownedOld = prefix + "Kz02pL";
    // Without the leading dot this does not match the prefix, so it is left alone.
    const std::string other = "name.saving-2147483646";
    for (const std::string &name : {own, ended, endedOldForm, unownedFresh, unownedOld, other}) {
        write(path(name), "x");
    }
    // Both the access and the modification time are set two hours back.
    const timeval twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimes(path(unownedOld).c_str(), twoHoursAgo), 0);
    // A link under a temporary's name is not ours to remove, and its target even less.
    write(path("target"), "target");
    fs::create_symlink(path("target"), path(prefix + "2147483646-link"));
    fs::create_directory(path(prefix + "2147483646-folder"));

    // The three removed are the ended, endedOldForm and unownedOld files. The link and the folder
    // stay although their names carry an ended process number.
    EXPECT_EQ(removeStaleTemporaries(m_folder, prefix), 3);
    EXPECT_EQ(entries(), (std::set<std::string>{own, unownedFresh, other, "target", prefix + "2147483646-link",
                                                prefix + "2147483646-folder"}));
    EXPECT_EQ(read(path("target")), "target");
    // A folder that does not exist yields 0 rather than an error.
    EXPECT_EQ(removeStaleTemporaries(path("missing"), prefix), 0);
}

TEST_F(FilesTest, LinksAreFollowedToTheFileTheyEndAt)
{
    fs::create_directory(path("dotfiles"));
    write(path("dotfiles/real.json"), "{}");
    // A relative target resolves against the link's own folder, not the current directory.
    fs::create_symlink("dotfiles/real.json", path("relative"));
    fs::create_symlink(path("relative"), path("chain"));
    // A dangling link still resolves to where it points, with no error.
    fs::create_symlink("dotfiles/not-yet.json", path("dangling"));
    // Two links pointing at each other never end, so the expected result is ELOOP with an empty
    // path.
    fs::create_symlink("loop-b", path("loop-a"));
    fs::create_symlink("loop-a", path("loop-b"));
    struct Row {
        const char *name;
        std::string followed;
        int error;
    };
    const Row rows[] = {
        {"plain", path("plain"), 0},
        {"relative", path("dotfiles/real.json"), 0},
        {"chain", path("dotfiles/real.json"), 0},
        {"dangling", path("dotfiles/not-yet.json"), 0},
        {"loop-a", "", ELOOP},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // error starts at -1, so the check shows that followLinks sets it to 0 on success.
        int error = -1;
        const std::string followed = followLinks(path(row.name), error);
        EXPECT_EQ(error, row.error);
        // Empty results map to "/" on both sides so the loop case compares equal, and
        // weakly_canonical tolerates targets that do not exist.
        EXPECT_EQ(fs::weakly_canonical(followed.empty() ? "/" : followed),
                  fs::weakly_canonical(row.followed.empty() ? "/" : row.followed));
    }
}

// A FIFO would block a plain open for ever, waiting for a writer.
TEST_F(FilesTest, OnlyARegularFileIsReadAndNothingBlocks)
{
    write(path("file"), "bytes");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    write(path("plain"), "");
    // The link must be judged by the FIFO it ends at, not as a link.
    fs::create_symlink("fifo", path("link-to-fifo"));
    struct Row {
        const char *name;
        ReadResult::Outcome outcome;
        std::string bytes;
    };
    // "plain/below" passes through a regular file, which open rejects with ENOTDIR, and it is
    // expected as absent.
    const Row rows[] = {
        {"file", ReadResult::Outcome::read, "bytes"},    {"plain", ReadResult::Outcome::read, ""},
        {"missing", ReadResult::Outcome::absent, ""},    {"plain/below", ReadResult::Outcome::absent, ""},
        {"fifo", ReadResult::Outcome::unreadable, ""},   {"link-to-fifo", ReadResult::Outcome::unreadable, ""},
        {"folder", ReadResult::Outcome::unreadable, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ReadResult result = readRegularFile(path(row.name));
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.bytes, row.bytes);
    }
}

}  // namespace
}  // namespace hb::files
