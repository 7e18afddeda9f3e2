#pragma once

#include "platform/photos/photo_library.h"

namespace hb::photos::detail {

// The platform's own permission prompt: a modal dialog over the window the person works in, with
// the app's icon, naming the app and the folder that pictures go to, with "Don’t Allow" and
// "Allow". Closing it any other way (its window, Escape, the app ending) is no answer.
class DialogAuthorizationPrompt final : public AuthorizationPrompt {
public:
    PromptAnswer askForAccess(const QString &assetFolder) override;
};

}  // namespace hb::photos::detail
