/*
 * Refuses invalid or relative URLs with false before anything reaches QDesktopServices.
 */
#include "platform/url_opener/url_opener.h"

#include <QDesktopServices>

namespace hb::url_opener {

bool canOpenWithDesktop(const QUrl &url) { return url.isValid() && !url.isRelative(); }

bool openWithDesktop(const QUrl &url)
{
    if (!canOpenWithDesktop(url)) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace hb::url_opener
