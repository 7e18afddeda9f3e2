#include "platform/url_opener/url_opener.h"

#include <QDesktopServices>

namespace hb::url_opener {

bool openWithDesktop(const QUrl &url)
{
    if (!url.isValid() || url.isRelative()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace hb::url_opener
