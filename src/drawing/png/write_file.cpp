#include "drawing/png/png.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb::png {
namespace {

std::string describeErrno(int error) { return std::error_code(error, std::generic_category()).message(); }

Error fileError(const std::string& what, const std::filesystem::path& path, int error)
{
    return Error{ErrorKind::fileSystem, what + " " + path.string() + ": " + describeErrno(error)};
}

// Closes the descriptor and removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        close();
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    // Creates a new file next to target. O_EXCL makes sure it is ours and not a file (or a link)
    // that someone placed there; 0666 lets the umask decide the final permissions as for any file
    // the user saves.
    std::optional<Error> create(const std::filesystem::path& target)
    {
        static std::atomic<unsigned> counter{0};
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        // Hidden, so that a file manager does not show it; appended rather than `"." + name`, which
        // GCC 12 misreports under -Wrestrict at -O3.
        std::string stem(".");
        stem += target.filename().string();
        stem += ".tmp-" + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = folder / (stem + std::to_string(counter.fetch_add(1)));
            descriptor_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) {
                path_ = std::move(candidate);
                return std::nullopt;
            }
            if (errno != EEXIST) {
                return fileError("could not create a temporary file for", target, errno);
            }
        }
        return fileError("could not create a temporary file for", target, EEXIST);
    }

    // Writes everything, resuming after short writes and signals, then flushes to the disk so that
    // the rename never publishes a file whose data is still only in memory.
    std::optional<Error> writeAll(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& target)
    {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t result = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fileError("could not write", target, errno);
            }
            written += static_cast<std::size_t>(result);
        }
        if (::fsync(descriptor_) != 0) {
            return fileError("could not flush", target, errno);
        }
        if (!close()) {
            return fileError("could not close", target, errno);
        }
        return std::nullopt;
    }

    std::optional<Error> renameTo(const std::filesystem::path& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return fileError("could not move the new picture to", target, errno);
        }
        path_.clear();
        return std::nullopt;
    }

private:
    bool close()
    {
        if (descriptor_ < 0) {
            return true;
        }
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

    int descriptor_ = -1;
    std::filesystem::path path_;
};

}  // namespace

std::optional<Error> writeFile(const std::filesystem::path& path, const PremultipliedRgbaView& image)
{
    if (!path.has_filename()) {
        return Error{ErrorKind::fileSystem, "the path " + path.string() + " does not name a file"};
    }
    auto encoded = encode(image);
    if (!encoded) {
        return encoded.error();
    }
    try {
        TemporaryFile file;
        if (auto error = file.create(path)) {
            return error;
        }
        if (auto error = file.writeAll(encoded.value(), path)) {
            return error;
        }
        return file.renameTo(path);
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::tooLarge, "not enough memory to write " + path.string()};
    }
}

}  // namespace hb::png
