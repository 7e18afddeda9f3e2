#pragma once

#include <QUrl>

#include <functional>

namespace hb::url_opener {

// Hands an address to whatever opens it; answers whether it was handed over. Screens take one of
// these from their surroundings so tests can see the address without starting a program.
using OpenURLAction = std::function<bool(const QUrl &url)>;

// Whether the desktop is given `url` at all: a valid address with a scheme. Whether a program
// takes that scheme is not known here.
bool canOpenWithDesktop(const QUrl &url);

// Hands `url` to the desktop's handler for its scheme (xdg-open, or the portal inside a sandbox).
// The address goes over as one argument, never through a shell. An address canOpenWithDesktop()
// refuses is not handed over. Whether a handler exists is the desktop's business: when none does,
// nothing opens and nothing else happens. GUI thread only.
bool openWithDesktop(const QUrl &url);

}  // namespace hb::url_opener
