#pragma once

#include "drawing/render/image.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The photo library: pictures kept as PNG assets in a folder of the user's pictures, and the app's
// permission to add to it.
//
// The permission (the authorisation status) is kept by this library in a file of its own, apart
// from the app's preferences, so that it lasts across launches whatever becomes of them. Asking for it
// shows a modal prompt once; the answer is remembered. Answers and change completions arrive on the
// library's own worker thread, never the caller's: whatever they touch of the GUI must be posted to
// the main thread.
namespace hb::photos {

// The numbers are fixed: they are what is stored. This library keeps and reports only not determined, restricted, denied
// and authorized: a folder on a desktop has no limited access, so a stored "limited" and any number
// it does not know read as not determined, and the person is asked again.
enum class AuthorizationStatus : int {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorized = 3,
    limited = 4,
};

constexpr int rawValue(AuthorizationStatus status) { return static_cast<int>(status); }

// Why a change failed. The description is a sentence for the person using the app.
struct Error {
    enum class Code {
        folderNotCreated = 1,  // the asset folder is missing and cannot be made
        folderNotWritable = 2,  // the asset folder exists but no file can be created in it
        diskFull = 3,  // the disk (or the user's quota) has no room left
        writeFailed = 4,  // any other failure while writing or publishing the file
        invalidImage = 5,  // an empty image: there is nothing to store
    };

    Code code = Code::writeFailed;
    QString localizedDescription;

    // The error's domain, as a generic error description names it.
    static QString domain();
};

// What the person answered the prompt. `none` when it was closed without an answer (its window
// closed, Escape, the app ending): the status then stays not determined.
enum class PromptAnswer { allow, dontAllow, none };

// The prompt that asks the person whether the app may add to the photo library. Shown on the main
// thread.
class AuthorizationPrompt {
public:
    virtual ~AuthorizationPrompt() = default;
    virtual PromptAnswer askForAccess(const QString &assetFolder) = 0;
};

// The steps of writing an asset, for tests that make one of them fail.
enum class WriteStep { createFolder, createTemporaryFile, write, flush, publish };

// Returns an errno value to make that step fail as if the system had answered so, or 0.
using WriteStepHook = std::function<int(WriteStep step)>;

// What one change asks for: assets made from images. Filled by the change block.
class ChangeRequest {
public:
    // Asks for a new asset holding the image.
    void creationRequestForAssetFromImage(render::Image image);

    const std::vector<render::Image> &images() const { return m_images; }

private:
    std::vector<render::Image> m_images;
};

struct LibraryOptions {
    // Where assets go; made when the first asset is saved.
    QString assetFolder;
    // The file that keeps the authorisation status.
    QString authorizationFile;
    // Who answers an authorisation request; a modal dialog when null.
    std::shared_ptr<AuthorizationPrompt> prompt;
    // Test seam; null in the app.
    WriteStepHook writeStepHook;

    // The user's pictures folder (XDG; the home folder when there is none) with a sub-folder named
    // after the application, and the status file in the application's config folder.
    static LibraryOptions standard();
};

class PhotoLibrary {
public:
    using AuthorizationHandler = std::function<void(AuthorizationStatus status)>;
    using ChangeBlock = std::function<void(ChangeRequest &request)>;
    using ChangeCompletion = std::function<void(bool success, std::optional<Error> error)>;

    explicit PhotoLibrary(LibraryOptions options);
    // Waits for changes already started; answers still waiting for a prompt are dropped.
    ~PhotoLibrary();

    PhotoLibrary(const PhotoLibrary &) = delete;
    PhotoLibrary &operator=(const PhotoLibrary &) = delete;

    // The process's library, made with LibraryOptions::standard() on first use (needs the
    // application's name set, and a QCoreApplication).
    static PhotoLibrary &shared();

    // The status as last stored; notDetermined when nothing (or nothing this library keeps) is
    // stored. Any thread.
    AuthorizationStatus authorizationStatus() const;

    // Stores a new status, as the settings page does; one this library does not keep (limited,
    // or a number it does not know) is stored as notDetermined. Any thread.
    void setAuthorizationStatus(AuthorizationStatus status);

    // Returns at once. When the status is not determined, the prompt is shown on the main thread
    // and its answer (authorized or denied) is stored; a prompt closed without an answer stores
    // nothing and answers notDetermined. Otherwise the current status is the answer. `handler`
    // runs once, on the worker thread.
    void requestAuthorization(AuthorizationHandler handler);

    // Returns at once. On the worker thread, runs `changes`, then writes each asset asked for as a
    // new PNG file with a name no other file has, never replacing one; a change either adds all its
    // assets or, on failure, none. `completion` runs on the worker thread with (true, nothing) or
    // (false, the error).
    void performChanges(ChangeBlock changes, ChangeCompletion completion);

    const QString &assetFolder() const;

    // Whether the calling thread is this library's worker (for checks and tests).
    bool isWorkerThread() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace hb::photos
