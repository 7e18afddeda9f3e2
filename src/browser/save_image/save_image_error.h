#pragma once

#include "platform/photos/photo_library.h"

#include <QString>

#include <optional>
#include <variant>

namespace hb::browser {

// Why a save failed before the photo library was asked to change anything.
enum class SaveImageError {
    photoAuthorizationFailed = 0,
    noImage = 1,
};

constexpr int code(SaveImageError error) { return static_cast<int>(error); }

// For logs only; never shown to the person.
QString debugDescription(SaveImageError error);

// An error as a save completion reports it: one of the save's own, or the photo library's.
class ReportedError {
public:
    ReportedError(SaveImageError error) : m_error(error) {}
    ReportedError(photos::Error error) : m_error(std::move(error)) {}

    // "Huebloom.SaveImageError" for the save's own errors, the library's domain for its errors.
    QString domain() const;
    int code() const;

    // The text for the failure toast. The library's errors carry their own; the save's own errors
    // have none, so they get the generic sentence that names the domain and the code.
    QString localizedDescription() const;

    std::optional<SaveImageError> saveImageError() const;
    const photos::Error *photoLibraryError() const { return std::get_if<photos::Error>(&m_error); }

private:
    std::variant<SaveImageError, photos::Error> m_error;
};

}  // namespace hb::browser
