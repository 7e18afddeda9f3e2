/*
 * Turns a save failure into what a completion reports. When the variant holds the photo library's
 * error, its domain, code and description are passed on as they are. Otherwise they are built here
 * from the save's own error type.
 */
#include "browser/save_image/save_image_error.h"

#include <QCoreApplication>

namespace hb::browser {

QString debugDescription(SaveImageError error)
{
    switch (error) {
    case SaveImageError::photoAuthorizationFailed:
        return QStringLiteral("Photo authorization failed");
    case SaveImageError::noImage:
        return QStringLiteral("No image");
    }
    // Only a value outside the two enumerators gets here, and it gets an empty text.
    return {};
}

QString ReportedError::domain() const
{
    if (const photos::Error *library = photoLibraryError()) {
        (void)library;
        return photos::Error::domain();
    }
    // The module-qualified name of the type, which is the domain an error without one of its own
    // is reported under.
    return QStringLiteral("Huebloom.SaveImageError");
}

int ReportedError::code() const
{
    if (const photos::Error *library = photoLibraryError()) {
        return static_cast<int>(library->code);
    }
    // This is not the library's error, so the variant holds a SaveImageError; noImage, for
    // example, reports code 1.
    return browser::code(std::get<SaveImageError>(m_error));
}

QString ReportedError::localizedDescription() const
{
    if (const photos::Error *library = photoLibraryError()) {
        return library->localizedDescription;
    }
    // For noImage this reads "The operation couldn’t be completed. (Huebloom.SaveImageError error
    // 1.)".
    return QCoreApplication::translate("hb::browser::ReportedError",
                                       "The operation couldn’t be completed. (%1 error %2.)")
        .arg(domain())
        .arg(code());
}

std::optional<SaveImageError> ReportedError::saveImageError() const
{
    if (const SaveImageError *own = std::get_if<SaveImageError>(&m_error)) {
        return *own;
    }
    return std::nullopt;
}

}  // namespace hb::browser
