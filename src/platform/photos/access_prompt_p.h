#pragma once

#include "platform/photos/photo_library.h"

namespace hb::photos::detail {

// The platform's own permission prompt: a modal message box naming the app and the folder that
// pictures go to, with "Don’t Allow" and "Allow".
class DialogAuthorizationPrompt final : public AuthorizationPrompt {
public:
    bool askForAccess(const QString& assetFolder) override;
};

}  // namespace hb::photos::detail
