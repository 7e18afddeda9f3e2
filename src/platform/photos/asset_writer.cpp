#include "platform/photos/asset_writer_p.h"

#include "drawing/png/png.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(photosLog, "huebloom.photos")

namespace hb::photos::detail {
namespace {

// Each text is marked where it is written, so lupdate collects it into the string table.
QString localized(const char* text) { return QCoreApplication::translate("hb::photos::PhotoLibrary", text); }

QString systemMessage(int error) { return QString::fromStdString(std::generic_category().message(error)); }

bool isOutOfSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

bool isRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

Error diskFull()
{
    return {Error::Code::diskFull,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                        "The picture could not be saved because the disk is full."))};
}

Error folderNotCreated(const QString& folder, int error)
{
    return {Error::Code::folderNotCreated,
            localized(QT_TRANSLATE_NOOP(
                          "hb::photos::PhotoLibrary",
                          "The picture could not be saved because the folder “%1” could not be created (%2)."))
                .arg(folder, systemMessage(error))};
}

Error folderNotWritable(const QString& folder)
{
    return {Error::Code::folderNotWritable,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                        "The picture could not be saved because the folder “%1” cannot be written to."))
                .arg(folder)};
}

Error writeFailed(const QString& folder, int error)
{
    return {Error::Code::writeFailed,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "The picture could not be saved in the folder “%1” (%2)."))
                .arg(folder, systemMessage(error))};
}

// The error a failed file operation stands for, from the person's point of view.
Error fileError(const QString& folder, int error)
{
    if (isOutOfSpace(error)) {
        return diskFull();
    }
    if (isRefused(error)) {
        return folderNotWritable(folder);
    }
    return writeFailed(folder, error);
}

class Steps {
public:
    explicit Steps(const WriteStepHook& hook) : hook_(hook) {}

    // Zero, or the errno the hook wants this step to fail with.
    int injected(WriteStep step) const { return hook_ ? hook_(step) : 0; }

private:
    const WriteStepHook& hook_;
};

int makeFolder(const std::string& path, const Steps& steps)
{
    if (const int error = steps.injected(WriteStep::createFolder)) {
        return error;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    // Parents first: the pictures folder itself may not exist yet.
    const std::string::size_type slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeFolder(path.substr(0, slash), steps)) {
            return error;
        }
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

// The name of a new asset: the moment of the save, and a number when that name is taken.
std::string assetName(const QDateTime& moment, int attempt)
{
    QString name = QStringLiteral("IMG_") + moment.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    if (attempt > 1) {
        name += QLatin1Char('_') + QString::number(attempt);
    }
    return (name + QStringLiteral(".png")).toStdString();
}

// Gives the temporary file its final name unless that name exists. RENAME_NOREPLACE makes the
// check and the rename one step; file systems without it get a hard link, which also fails on an
// existing name, and the temporary name is then removed.
int publishWithoutReplacing(const std::string& temporary, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        return errno;
    }
    ::unlink(temporary.c_str());
    return 0;
}

class AssetFile {
public:
    AssetFile(std::string folder, const Steps& steps) : folder_(std::move(folder)), steps_(steps) {}
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;
    ~AssetFile()
    {
        closeDescriptor();
        if (!temporary_.empty()) {
            ::unlink(temporary_.c_str());
        }
    }

    // Zero or an errno value.
    int create()
    {
        if (const int error = steps_.injected(WriteStep::createTemporaryFile)) {
            return error;
        }
        std::string pattern = folder_ + "/.new-asset-XXXXXX";
        descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ < 0) {
            return errno;
        }
        temporary_ = std::move(pattern);
        // mkostemp makes the file 0600; a saved picture gets the permissions of any file the user
        // makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor_, 0666 & ~mask);
        return 0;
    }

    int write(const std::vector<std::uint8_t>& bytes)
    {
        if (const int error = steps_.injected(WriteStep::write)) {
            return error;
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t result = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            written += static_cast<std::size_t>(result);
        }
        return 0;
    }

    // The data reaches the disk before the file gets its name: a crash never leaves a named but
    // empty picture.
    int flush()
    {
        if (const int error = steps_.injected(WriteStep::flush)) {
            return error;
        }
        if (::fsync(descriptor_) != 0) {
            return errno;
        }
        return closeDescriptor() ? 0 : errno;
    }

    // Zero or an errno value; on success `published` holds the new file's path.
    int publish(const QDateTime& moment, std::string& published)
    {
        if (const int error = steps_.injected(WriteStep::publish)) {
            return error;
        }
        for (int attempt = 1; attempt < 10000; ++attempt) {
            const std::string target = folder_ + "/" + assetName(moment, attempt);
            const int error = publishWithoutReplacing(temporary_, target);
            if (error == EEXIST) {
                continue;
            }
            if (error == 0) {
                temporary_.clear();
                published = target;
            }
            return error;
        }
        return EEXIST;
    }

private:
    bool closeDescriptor()
    {
        if (descriptor_ < 0) {
            return true;
        }
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

    std::string folder_;
    const Steps& steps_;
    int descriptor_ = -1;
    std::string temporary_;
};

void syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

std::optional<Error> writeAssets(const QString& folder, const std::vector<render::Image>& images,
                                 const WriteStepHook& hook)
{
    for (const render::Image& image : images) {
        if (image.isEmpty()) {
            return Error{Error::Code::invalidImage,
                         localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                                     "The picture could not be saved because it is empty."))};
        }
    }
    const Steps steps(hook);
    const std::string folderPath = folder.toStdString();
    if (const int error = makeFolder(folderPath, steps)) {
        qCWarning(photosLog) << "cannot make the asset folder" << folder << systemMessage(error);
        return isOutOfSpace(error) ? diskFull() : folderNotCreated(folder, error);
    }

    std::vector<std::string> published;
    const auto undo = [&published] {
        for (const std::string& path : published) {
            ::unlink(path.c_str());
        }
    };
    const QDateTime moment = QDateTime::currentDateTime();
    for (const render::Image& image : images) {
        auto encoded = png::encode({image.data(), image.width(), image.height(),
                                    static_cast<std::ptrdiff_t>(image.stride())});
        if (!encoded) {
            undo();
            qCWarning(photosLog) << "cannot encode a picture:" << encoded.error().message.c_str();
            return Error{Error::Code::writeFailed,
                         localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "The picture could not be saved (%1)."))
                             .arg(QString::fromStdString(encoded.error().message))};
        }
        AssetFile file(folderPath, steps);
        int error = file.create();
        if (error == 0) {
            error = file.write(encoded.value());
        }
        if (error == 0) {
            error = file.flush();
        }
        std::string path;
        if (error == 0) {
            error = file.publish(moment, path);
        }
        if (error != 0) {
            undo();
            qCWarning(photosLog) << "cannot save a picture in" << folder << systemMessage(error);
            return fileError(folder, error);
        }
        published.push_back(std::move(path));
    }
    syncFolder(folderPath);
    return std::nullopt;
}

}  // namespace hb::photos::detail
