/*
 * Publishes a byte buffer as a whole file. A Temporary creates an exclusive new file in the
 * target's folder, writes it in two halves, fsyncs and closes it. publishReplacing then renames it
 * over the target, while publishNew tries names from nameFor without replacing any. finish can
 * fsync the folder afterwards. Before each step the optional hook is asked, and it can let the
 * step proceed, fail it with an errno, or stop as a crash that leaves the temporary on disk.
 * removeStaleTemporaries removes leftovers by the process number in their names; the remaining
 * functions follow links, read regular files and split paths.
 */
#include "platform/files/publish.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::files {
namespace {

// Up to 40 links are followed; meeting one more gives ELOOP.
constexpr int maximumLinks = 40;

// Without a hook every step proceeds.
StepAnswer ask(const PublishOptions &options, PublishStep step)
{
    return options.hook ? options.hook(step) : StepAnswer::proceed();
}

// Loops because write may store fewer bytes than asked, and EINTR retries the call. Any other
// error returns false with errno still set, which callers read straight after.
bool writeAll(int descriptor, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A name for the next temporary of this process: the process number tells a later start whether
// its writer is still running; the rest makes it unique.
std::string temporaryName(const std::string &prefix)
{
    // The shared atomic counter keeps names of one process distinct across threads; the random
    // salt separates two processes that got the same process number.
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return prefix + std::to_string(::getpid()) + '-' + std::to_string(salt) + '-' +
           std::to_string(counter.fetch_add(1));
}

// One temporary file: created fresh, written, flushed, then named or removed.
class Temporary {
public:
    // Keeps references to folder and options, so both must outlive the Temporary; each caller here
    // holds them for the whole function.
    Temporary(const std::string &folder, const PublishOptions &options) : m_folder(folder), m_options(options) {}
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    // Unlinks the temporary unless taken() cleared the path or a crash was simulated, so a failure
    // leaves no temporary behind while a crash leaves it for removeStaleTemporaries.
    ~Temporary()
    {
        closeDescriptor();
        if (!m_path.empty() && !m_crashed) {
            ::unlink(m_path.c_str());
        }
    }

    const std::string &path() const { return m_path; }

    // Runs the steps up to and including syncFile; false with `result` filled when one does not
    // complete.
    bool write(std::string_view bytes, PublishResult &result)
    {
        if (!proceed(PublishStep::createTemporary, result)) {
            return false;
        }
        // Only EEXIST moves on to a fresh name; after 100 collisions the step fails with EEXIST.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = m_folder + '/' + temporaryName(m_options.temporaryPrefix);
            // O_EXCL with O_CREAT never opens an existing file or follows a link at the name.
            m_descriptor =
                ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_options.permissions);
            if (m_descriptor >= 0) {
                m_path = std::move(candidate);
                break;
            }
            if (errno != EEXIST) {
                return failed(PublishStep::createTemporary, errno, result);
            }
        }
        if (m_descriptor < 0) {
            return failed(PublishStep::createTemporary, EEXIST, result);
        }
        // The split lets a hook stop between the halves; 7 bytes give a head of 3 and a tail of 4,
        // and 0 bytes give two empty writes.
        const std::size_t half = bytes.size() / 2;
        if (!proceed(PublishStep::writeHead, result)) {
            return false;
        }
        if (!writeAll(m_descriptor, bytes.data(), half)) {
            return failed(PublishStep::writeHead, errno, result);
        }
        if (!proceed(PublishStep::writeTail, result)) {
            return false;
        }
        if (!writeAll(m_descriptor, bytes.data() + half, bytes.size() - half)) {
            return failed(PublishStep::writeTail, errno, result);
        }
        if (!proceed(PublishStep::syncFile, result)) {
            return false;
        }
        // Without this the new name could reach the disk before the data and name an empty file.
        if (::fsync(m_descriptor) != 0) {
            return failed(PublishStep::syncFile, errno, result);
        }
        // close can report a delayed write error, so its failure counts against syncFile.
        if (!closeDescriptor()) {
            return failed(PublishStep::syncFile, errno, result);
        }
        return true;
    }

    // The temporary now has its final name.
    void taken() { m_path.clear(); }

    // A crash closes the descriptor and marks the object, leaving result.error at zero; a fail
    // answer goes through failed like a real error.
    bool proceed(PublishStep step, PublishResult &result)
    {
        const StepAnswer answer = ask(m_options, step);
        switch (answer.kind) {
        case StepAnswer::Kind::proceed:
            return true;
        case StepAnswer::Kind::crash:
            // The descriptor would die with the process; nothing else is undone.
            closeDescriptor();
            m_crashed = true;
            result.outcome = PublishResult::Outcome::crashed;
            result.step = step;
            return false;
        case StepAnswer::Kind::fail:
            return failed(step, answer.error, result);
        }
        // Reached only for a kind outside the three enumerators, which proceeds.
        return true;
    }

    // Always returns false so callers can return its result directly.
    bool failed(PublishStep step, int error, PublishResult &result)
    {
        result.outcome = PublishResult::Outcome::failed;
        result.step = step;
        result.error = error;
        return false;
    }

private:
    // The descriptor becomes -1 even when close fails, so a second call does nothing.
    bool closeDescriptor()
    {
        if (m_descriptor < 0) {
            return true;
        }
        const int closed = ::close(m_descriptor);
        m_descriptor = -1;
        return closed == 0;
    }

    const std::string &m_folder;
    const PublishOptions &m_options;
    int m_descriptor = -1;
    std::string m_path;
    bool m_crashed = false;
};

// Gives the temporary file its final name unless that name exists. RENAME_NOREPLACE makes the
// check and the rename one step; file systems without it get a hard link, which also fails on an
// existing name, and the temporary name is then removed.
int renameWithoutReplacing(const std::string &temporary, const std::string &target)
{
    // Returns 0 or an errno instead of leaving it in errno, so publishNew can compare it with
    // EEXIST.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only EINVAL or ENOSYS, an unsupported flag or call, falls back to a hard link.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // link also fails with EEXIST on a taken name, so publishNew retries the same way; the unlink
    // that follows drops only the temporary name.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        return errno;
    }
    ::unlink(temporary.c_str());
    return 0;
}

// Runs only after the file has its final name and result.path is set, so a failed folder sync
// reports failed at syncFolder while the file stays published.
void finish(const std::string &folder, const PublishOptions &options, Temporary &temporary, PublishResult &result)
{
    // Without a folder sync the hook is not asked for syncFolder.
    if (!options.syncFolder) {
        result.outcome = PublishResult::Outcome::published;
        return;
    }
    if (!temporary.proceed(PublishStep::syncFolder, result)) {
        return;
    }
    // The new name lives in the folder's entries; sync them so it survives a power loss too.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        // errno is saved before close can change it.
        const int error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        temporary.failed(PublishStep::syncFolder, error, result);
        return;
    }
    ::close(descriptor);
    result.outcome = PublishResult::Outcome::published;
}

// Signal 0 only checks that the process exists; EPERM means it exists under another user, so it
// counts as running.
bool processIsRunning(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

PublishResult publishReplacing(const std::string &folder, const std::string &name, std::string_view bytes,
                               const PublishOptions &options)
{
    PublishResult result;
    Temporary temporary(folder, options);
    if (!temporary.write(bytes, result)) {
        return result;
    }
    if (!temporary.proceed(PublishStep::publish, result)) {
        return result;
    }
    const std::string target = folder + '/' + name;
    // The temporary sits in the target's folder, so rename swaps the name in one step and the
    // target is never missing.
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        temporary.failed(PublishStep::publish, errno, result);
        return result;
    }
    // From here the destructor no longer unlinks, since the path is now the target's.
    temporary.taken();
    result.path = target;
    finish(folder, options, temporary, result);
    return result;
}

PublishResult publishNew(const std::string &folder, const std::function<std::string(int attempt)> &nameFor,
                         std::string_view bytes, const PublishOptions &options)
{
    PublishResult result;
    Temporary temporary(folder, options);
    if (!temporary.write(bytes, result)) {
        return result;
    }
    if (!temporary.proceed(PublishStep::publish, result)) {
        return result;
    }
    // nameFor gets 1, 2, 3 … and an empty name ends the search with EEXIST; e.g. if the name from
    // 1 exists and the one from 2 does not, the file gets the second.
    for (int attempt = 1;; ++attempt) {
        const std::string name = nameFor(attempt);
        if (name.empty()) {
            temporary.failed(PublishStep::publish, EEXIST, result);
            return result;
        }
        const std::string target = folder + '/' + name;
        const int error = renameWithoutReplacing(temporary.path(), target);
        // Only EEXIST moves to the next name; any other error stops, and the destructor removes
        // the temporary.
        if (error == EEXIST) {
            continue;
        }
        if (error != 0) {
            temporary.failed(PublishStep::publish, error, result);
            return result;
        }
        temporary.taken();
        result.path = target;
        finish(folder, options, temporary, result);
        return result;
    }
}

// Paths are collected first and unlinked after closedir, so the folder is not changed while
// readdir walks it; a folder that cannot be opened gives 0.
int removeStaleTemporaries(const std::string &folder, const std::string &prefix, std::chrono::seconds unownedAge)
{
    DIR *directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return 0;
    }
    std::vector<std::string> stale;
    while (const dirent *entry = ::readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string path = folder + '/' + std::string(name);
        struct stat info {};
        // lstat does not follow links, so a link or any non-regular entry carrying the prefix is
        // skipped, never removed.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const std::string_view rest = name.substr(prefix.size());
        long long process = 0;
        // The digits right after the prefix count as a process number only when followed by '-' or
        // the end; with prefix "t", "t1234-9-0" gives 1234, while "tx" or "t0-1" goes by age.
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
        const bool owned = error == std::errc() && process > 0 && (end == rest.data() + rest.size() || *end == '-');
        if (owned) {
            // A number beyond INT32_MAX cannot name a running process, so the file is stale at
            // once.
            if (process > INT32_MAX || !processIsRunning(static_cast<pid_t>(process))) {
                stale.push_back(path);
            }
        } else if (std::time(nullptr) - info.st_mtime > unownedAge.count()) {
            stale.push_back(path);
        }
    }
    ::closedir(directory);
    int removed = 0;
    for (const std::string &path : stale) {
        // Only successful unlinks are counted; a file someone else removed in between is not.
        removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
    }
    return removed;
}

// Each hop lstats the current path: a missing path ends the chain and is returned as the place a
// writer would create, and a non-link is returned as it is.
std::string followLinks(const std::string &path, int &error)
{
    error = 0;
    std::string current = path;
    for (int links = 0; links <= maximumLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                return current;  // the end of the chain, not there (and not a link) yet
            }
            error = errno;
            return {};
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        // Sized from the link's st_size, or 4096 bytes when the file system reports 0; readlink
        // adds no terminator, hence the resize to length.
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4095) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            error = errno;
            return {};
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target is joined to the link's folder, e.g. "/a/b/l" pointing at "../c"
        // becomes "/a/b/../c", left for the next lstat to resolve.
        current = target.starts_with('/') ? target : folderOf(current) + '/' + target;
    }
    error = ELOOP;
    return {};
}

ReadResult readRegularFile(const std::string &path)
{
    ReadResult result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        result.error = errno;
        result.outcome =
            errno == ENOENT || errno == ENOTDIR ? ReadResult::Outcome::absent : ReadResult::Outcome::unreadable;
        return result;
    }
    struct stat info {};
    const bool known = ::fstat(descriptor, &info) == 0;
    // fstat checks the file actually opened, not whatever is at the path later; a folder, FIFO or
    // device gives EINVAL.
    if (!known || !S_ISREG(info.st_mode)) {
        result.error = known ? EINVAL : errno;
        result.outcome = ReadResult::Outcome::unreadable;
        ::close(descriptor);
        return result;
    }
    // Reads until read returns 0; a read error drops the bytes read so far, so bytes are kept only
    // with the read outcome.
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            result.outcome = ReadResult::Outcome::unreadable;
            result.bytes.clear();
            ::close(descriptor);
            return result;
        }
        if (count == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    result.outcome = ReadResult::Outcome::read;
    return result;
}

// E.g. "a/b/c" gives "a/b", "/c" gives "/", "c" gives ".", and "a/b/" gives "a/b".
std::string folderOf(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// E.g. "a/b/c" gives "c", "c" stays "c", and "a/b/" gives an empty name.
std::string nameOf(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace hb::files
