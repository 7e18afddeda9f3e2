/*
 * Runs the save flow. It checks the image, reads the library's authorization status and, if
 * needed, asks for access, then hands the image to addImageToLibrary, which queues a change
 * request that creates the asset. The completion and image are moved into shared_ptrs so that the
 * library's callbacks capture only copyable handles. Each report from the library's side is posted
 * to the main thread through reportOnMainThread. A missing image is reported directly on the
 * caller's thread, and the restricted and denied paths report nothing.
 */
#include "browser/save_image/save_to_photo_library.h"

#include "platform/dispatch/main_queue.h"

#include <QLoggingCategory>

#include <cassert>
#include <memory>

Q_LOGGING_CATEGORY(saveImageLog, "huebloom.save_image")

namespace hb::browser {

using photos::AuthorizationStatus;

namespace {

// The completion shows a toast and plays a haptic: it always runs on the main thread, posted
// from wherever the library answered.
void reportOnMainThread(const std::shared_ptr<SaveCompletion> &completion, std::optional<ReportedError> error,
                        bool failed)
{
    // The posted task holds its own copy of the shared_ptr, so the completion stays alive until
    // the task runs, even after the library has dropped its callback.
    dispatch::post([completion, error = std::move(error), failed] { (*completion)(error, failed); });
}

}  // namespace

void saveToPhotoLibrary(std::optional<render::Image> image, SaveCompletion completion)
{
    saveToPhotoLibrary(photos::PhotoLibrary::shared(), application::Application::shared(), std::move(image),
                       std::move(completion));
}

void saveToPhotoLibrary(photos::PhotoLibrary &library, application::Application &application,
                        std::optional<render::Image> image, SaveCompletion completion)
{
    assert(completion && "a save needs a completion");
    if (!image) {
        // Called synchronously, so this report reaches the caller before saveToPhotoLibrary
        // returns.
        completion(ReportedError(SaveImageError::noImage), true);
        return;
    }
    const AuthorizationStatus status = library.authorizationStatus();
    switch (status) {
    case AuthorizationStatus::notDetermined:
    case AuthorizationStatus::limited: {
        auto shared = std::make_shared<SaveCompletion>(std::move(completion));
        auto held = std::make_shared<render::Image>(*std::move(image));
        // The library is captured by reference, so it must outlive the answer to the request.
        library.requestAuthorization([&library, shared, held](AuthorizationStatus answer) {
            if (answer == AuthorizationStatus::authorized) {
                // An authorized answer goes into the same save step as a direct save; that step
                // posts its own report, and this wrapper only forwards it to the shared
                // completion.
                addImageToLibrary(library, std::move(*held), [shared](std::optional<ReportedError> error, bool failed) {
                    (*shared)(std::move(error), failed);
                });
                return;
            }
            qCInfo(saveImageLog) << debugDescription(SaveImageError::photoAuthorizationFailed) << "- the answer was"
                                 << photos::rawValue(answer);
            // Every answer other than authorized ends here, including limited, denied and a status
            // that is still undetermined.
            reportOnMainThread(shared, ReportedError(SaveImageError::photoAuthorizationFailed), true);
        });
        return;
    }
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied: {
        // The settings page is the only answer: no toast, no haptic.
        const QUrl settings(application::openSettingsURLString());
        // The URL is opened only if it parses and the application says it can open it; otherwise
        // the call ends silently.
        if (settings.isValid() && application.canOpenURL(settings)) {
            application.openURL(settings);
        }
        return;
    }
    case AuthorizationStatus::authorized:
        break;
    }
    // Authorized, and any value this flow does not know, saves.
    addImageToLibrary(library, *std::move(image), std::move(completion));
}

void addImageToLibrary(photos::PhotoLibrary &library, render::Image image, SaveCompletion completion)
{
    auto shared = std::make_shared<SaveCompletion>(std::move(completion));
    auto held = std::make_shared<render::Image>(std::move(image));
    library.performChanges(
        [held](photos::ChangeRequest &request) { request.creationRequestForAssetFromImage(std::move(*held)); },
        [shared](bool success, std::optional<photos::Error> error) {
            // Two separate checks, as the library may in principle give both or neither.
            if (success) {
                reportOnMainThread(shared, std::nullopt, false);
            }
            if (error) {
                // The library's error is wrapped whole, so the toast shows its own description,
                // domain and code.
                reportOnMainThread(shared, ReportedError(*std::move(error)), true);
            }
        });
}

}  // namespace hb::browser
