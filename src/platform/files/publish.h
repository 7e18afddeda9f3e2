#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

// Files written whole: the bytes go to a new temporary file beside the target, are flushed to the
// disk, and only then get the target's name, so a crash at any point leaves the old file or the new
// one, never part of one. The temporary is created so that it can never be an existing file or a
// link someone placed at its name (O_CREAT | O_EXCL | O_NOFOLLOW). Its name is
// "<prefix><pid>-<unique>", so a later start can tell a left-over temporary of a process that has
// ended from one that is still being written (removeStaleTemporaries).
namespace hb::files {

// The steps of one publication, in order.
enum class PublishStep {
    createTemporary,  // create the temporary file beside the target
    writeHead,  // write the first half of the bytes
    writeTail,  // write the rest
    syncFile,  // fsync and close the temporary file
    publish,  // give it the target's name (rename, or a name no file has)
    syncFolder,  // fsync the folder so that the new name itself is durable
};

// What a step hook answers: go on, stop as a crash would (nothing cleaned up), or fail as if the
// system had answered with `error` (cleaned up like a real failure).
struct StepAnswer {
    enum class Kind { proceed, crash, fail };
    Kind kind = Kind::proceed;
    int error = 0;

    static StepAnswer proceed() { return {}; }
    static StepAnswer crash() { return {Kind::crash, 0}; }
    static StepAnswer fail(int error) { return {Kind::fail, error}; }
};

// Asked before each step. For tests only.
using StepHook = std::function<StepAnswer(PublishStep step)>;

struct PublishOptions {
    // Temporaries are named "<temporaryPrefix><pid>-<unique>" in the target's folder.
    std::string temporaryPrefix;
    // Permissions of the new file, before the umask.
    mode_t permissions = 0666;
    // Whether to sync the folder after the new name is in place (a caller publishing several files
    // may sync once at the end instead).
    bool syncFolder = true;
    StepHook hook;
};

struct PublishResult {
    enum class Outcome { published, crashed, failed };
    Outcome outcome = Outcome::failed;
    // The step that failed or crashed.
    PublishStep step = PublishStep::createTemporary;
    // The errno of a failure.
    int error = 0;
    // The published file's path (also when only syncing the folder failed: the file is in place).
    std::string path;

    bool published() const { return outcome == Outcome::published; }
};

// Writes `bytes` to `folder`/`name`, replacing any file of that name. On failure the temporary
// is removed and the old file stays as it was.
PublishResult publishReplacing(const std::string &folder, const std::string &name, std::string_view bytes,
                               const PublishOptions &options);

// Writes `bytes` under the first name `nameFor(1)`, `nameFor(2)`, … that no entry of `folder` has,
// never replacing one, even when another writer takes the same name at the same moment.
PublishResult publishNew(const std::string &folder, const std::function<std::string(int attempt)> &nameFor,
                         std::string_view bytes, const PublishOptions &options);

// Removes the regular files of `folder` named "<prefix><pid>…" whose process has ended. A name
// with no process number after the prefix (written by a writer that did not record one) goes once
// it has not been modified for `unownedAge`. Returns how many were removed.
int removeStaleTemporaries(const std::string &folder, const std::string &prefix,
                           std::chrono::seconds unownedAge = std::chrono::hours(1));

// The file that `path` ends at once its symbolic links are followed (a link's relative target is
// taken from the link's folder). The file itself need not exist (nor its folder). Zero in `error` on success, else
// the errno (ELOOP after 40 links).
std::string followLinks(const std::string &path, int &error);

// A file read in one go without ever blocking: a FIFO, a device or a folder at the path counts as
// unreadable, like a file that cannot be opened.
struct ReadResult {
    enum class Outcome { read, absent, unreadable };
    Outcome outcome = Outcome::absent;
    std::string bytes;
    // The errno of an unreadable file; EINVAL for a path that is not a regular file.
    int error = 0;
};

// Only a path that is really not there (ENOENT, or a parent that is not a folder) is absent; any
// other doubt is unreadable.
ReadResult readRegularFile(const std::string &path);

// The folder part and the name part of a path ("." for a bare name).
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

}  // namespace hb::files
