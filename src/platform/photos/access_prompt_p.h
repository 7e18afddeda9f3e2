#pragma once

#include "platform/photos/photo_library.h"

#include <QStringList>

class QFontMetrics;

namespace hb::photos::detail {

// The platform's own permission prompt: a modal dialog over the window the person works in, with
// the app's icon, naming the app and the folder that pictures go to, with "Don’t Allow" and
// "Allow". Closing it any other way (its window, Escape, the app ending) is no answer.
class DialogAuthorizationPrompt final : public AuthorizationPrompt {
public:
    PromptAnswer askForAccess(const QString& assetFolder) override;
};

// A folder's path as lines no wider than `width`, broken only after a path separator, so that no
// name is split; a name that is wider on its own is shortened in its middle.
QStringList pathLines(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace hb::photos::detail
