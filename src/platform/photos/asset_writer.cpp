/*
 * Stores a batch of images as new PNG files in a folder, all or none. writeAssets first checks
 * that no image is empty, then makes the folder and its parents, encodes each image and hands the
 * bytes to the file publisher with a naming function and a hook. If any later image fails, it
 * unlinks the files the call has already published. Failures carry an errno that becomes an Error
 * with a localized message. Steps lets the caller's hook make a named step fail with a chosen
 * errno, and publishHook translates the publisher's steps into those names.
 */
#include "platform/photos/asset_writer_p.h"

#include "drawing/png/png.h"
#include "platform/files/publish.h"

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

// Defined at global scope so that the Q_DECLARE_LOGGING_CATEGORY in photo_library.cpp names this
// same category.
Q_LOGGING_CATEGORY(photosLog, "huebloom.photos")

namespace hb::photos::detail {
namespace {

// The hidden temporary file of a picture being written, "<prefix><pid>-…".
constexpr const char *temporaryPrefix = ".new-asset-";

// Each text is marked where it is written, so lupdate collects it into the string table.
QString localized(const char *text) { return QCoreApplication::translate("hb::photos::PhotoLibrary", text); }

// The standard library's text for an errno value; it fills the second placeholder of the messages
// below.
QString systemMessage(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// A file too large for the filesystem (EFBIG) is reported to the person as a full disk too.
bool isOutOfSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// A read-only filesystem counts as a folder that cannot be written to.
bool isRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

Error diskFull()
{
    return {Error::Code::diskFull,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                        "The picture could not be saved because the disk is full."))};
}

Error folderNotCreated(const QString &folder, int error)
{
    return {Error::Code::folderNotCreated,
            localized(
                QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                  "The picture could not be saved because the folder “%1” could not be created (%2)."))
                .arg(folder, systemMessage(error))};
}

Error folderNotWritable(const QString &folder)
{
    return {Error::Code::folderNotWritable,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                        "The picture could not be saved because the folder “%1” cannot be written to."))
                .arg(folder)};
}

Error writeFailed(const QString &folder, int error)
{
    return {Error::Code::writeFailed,
            localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                        "The picture could not be saved in the folder “%1” (%2)."))
                .arg(folder, systemMessage(error))};
}

// The error a failed file operation stands for, from the person's point of view.
Error fileError(const QString &folder, int error)
{
    // Out of space is tested first; any errno in neither group becomes a generic write failure
    // that shows the system text.
    if (isOutOfSpace(error)) {
        return diskFull();
    }
    if (isRefused(error)) {
        return folderNotWritable(folder);
    }
    return writeFailed(folder, error);
}

// Holds only a reference to the hook, so it must not outlive it. writeAssets keeps it on its stack
// for the whole call, and the lambdas from publishHook capture it by reference.
class Steps {
public:
    explicit Steps(const WriteStepHook &hook) : m_hook(hook) {}

    // Zero, or the errno the hook wants this step to fail with.
    int injected(WriteStep step) const { return m_hook ? m_hook(step) : 0; }

private:
    // May be empty; injected then answers 0 at every step.
    const WriteStepHook &m_hook;
};

// Returns 0 or an errno. The hook is asked on every call, including each recursive call for a
// missing parent.
int makeFolder(const std::string &path, const Steps &steps)
{
    if (const int error = steps.injected(WriteStep::createFolder)) {
        return error;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        // An existing file that is not a directory cannot hold the pictures.
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    // Parents first: the pictures folder itself may not exist yet.
    const std::string::size_type slash = path.find_last_of('/');
    // slash > 0 stops the recursion at the root: "/a" does not try to make "".
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeFolder(path.substr(0, slash), steps)) {
            return error;
        }
    }
    // EEXIST counts as success because the folder may appear between the stat and the mkdir. The
    // mode is still reduced by the umask.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

// The name of a new asset: the moment of the save, and a number when that name is taken.
std::string assetName(const QDateTime &moment, int attempt)
{
    // Yields "IMG_yyyyMMdd_HHmmss.png" for attempt 1 and the same name with "_2" before ".png" for
    // attempt 2.
    QString name = QStringLiteral("IMG_") + moment.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    if (attempt > 1) {
        name += QLatin1Char('_') + QString::number(attempt);
    }
    return (name + QStringLiteral(".png")).toStdString();
}

// The publisher's steps as this library's hook names them.
files::StepHook publishHook(const Steps &steps)
{
    // Valid only while `steps` lives, which writeAssets guarantees by using it inside its own
    // call.
    return [&steps](files::PublishStep step) {
        int error = 0;
        switch (step) {
        case files::PublishStep::createTemporary:
            error = steps.injected(WriteStep::createTemporaryFile);
            break;
        case files::PublishStep::writeHead:
            error = steps.injected(WriteStep::write);
            break;
        case files::PublishStep::syncFile:
            error = steps.injected(WriteStep::flush);
            break;
        case files::PublishStep::publish:
            error = steps.injected(WriteStep::publish);
            break;
        // These two steps cannot be made to fail through the hook.
        case files::PublishStep::writeTail:
        case files::PublishStep::syncFolder:
            break;
        }
        return error == 0 ? files::StepAnswer::proceed() : files::StepAnswer::fail(error);
    };
}

void syncFolder(const std::string &folder)
{
    // A failure to open or sync is not reported; the files are already in place.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

void removeLeftOverTemporaries(const QString &folder)
{
    // Uses the same prefix that the publish options give new temporaries, so only this writer's
    // leftovers match.
    files::removeStaleTemporaries(folder.toStdString(), temporaryPrefix);
}

std::optional<Error> writeAssets(const QString &folder, const std::vector<render::Image> &images,
                                 const WriteStepHook &hook)
{
    for (const render::Image &image : images) {
        // Every image is checked before the disk is touched, so an empty image leaves no folder
        // and no files behind.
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
        // Any errno other than out of space, refusals included, is reported as a folder that could
        // not be created.
        return isOutOfSpace(error) ? diskFull() : folderNotCreated(folder, error);
    }

    std::vector<std::string> published;
    // Unlinks only the files this call published, never names that other writers took.
    const auto undo = [&published] {
        for (const std::string &path : published) {
            ::unlink(path.c_str());
        }
    };
    // One timestamp for the whole batch, so its images differ only by the attempt number the
    // publisher passes.
    const QDateTime moment = QDateTime::currentDateTime();
    for (const render::Image &image : images) {
        auto encoded =
            png::encode({image.data(), image.width(), image.height(), static_cast<std::ptrdiff_t>(image.stride())});
        if (!encoded) {
            undo();
            qCWarning(photosLog) << "cannot encode a picture:" << encoded.error().message.c_str();
            return Error{Error::Code::writeFailed, localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary",
                                                                               "The picture could not be saved (%1)."))
                                                       .arg(QString::fromStdString(encoded.error().message))};
        }
        const files::PublishOptions options{temporaryPrefix, 0666, false, publishHook(steps)};
        const auto &bytes = encoded.value();
        const files::PublishResult result = files::publishNew(
            folderPath, [&moment](int attempt) { return attempt < 10000 ? assetName(moment, attempt) : std::string(); },
            std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), options);
        if (!result.published()) {
            // Earlier images of the batch are removed before the error is returned, which keeps
            // the all-or-none rule.
            undo();
            qCWarning(photosLog) << "cannot save a picture in" << folder << systemMessage(result.error);
            return fileError(folder, result.error);
        }
        std::string path = result.path;
        published.push_back(std::move(path));
    }
    // The folder is synced once, after every new name exists.
    syncFolder(folderPath);
    return std::nullopt;
}

}  // namespace hb::photos::detail
