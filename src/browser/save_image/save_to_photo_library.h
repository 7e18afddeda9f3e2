#pragma once

#include "browser/save_image/save_image_error.h"
#include "drawing/render/image.h"
#include "platform/application/application.h"
#include "platform/photos/photo_library.h"

#include <functional>
#include <optional>

namespace hb::browser {

// The outcome of a save: (nothing, false) on success, (the error, true) on failure. Always called
// on the main thread.
using SaveCompletion = std::function<void(std::optional<ReportedError> error, bool failed)>;

// Saves the image as a new asset of the photo library. Call on the main thread; returns at once.
//
// - No image: (noImage, true) at once, before anything else is asked.
// - Access not yet asked, or limited: asks; an answer of authorized saves, any other answer reports
//   (photoAuthorizationFailed, true).
// - Access restricted or denied: opens the app's settings page, where access can be changed, and
//   reports nothing at all.
// - Authorized, or a status this flow does not know: saves.
// A save reports (nothing, false), or the library's error.
void saveToPhotoLibrary(std::optional<render::Image> image, SaveCompletion completion);

// The same with the library and the application given (the shared ones above).
void saveToPhotoLibrary(photos::PhotoLibrary &library, application::Application &application,
                        std::optional<render::Image> image, SaveCompletion completion);

// The step that creates the asset. Callable from any thread; reports on the main thread.
void addImageToLibrary(photos::PhotoLibrary &library, render::Image image, SaveCompletion completion);

}  // namespace hb::browser
