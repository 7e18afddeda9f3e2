#pragma once

#include "platform/photos/photo_library.h"

#include <QString>

#include <atomic>

namespace hb::photos::testing {

// Answers the permission prompt as told, counts how often it was asked and keeps the folder the
// prompt named, so tests need no person to click.
class PromptDouble final : public AuthorizationPrompt {
public:
    explicit PromptDouble(bool allow) : allow_(allow) {}
    bool askForAccess(const QString& assetFolder) override
    {
        ++timesAsked;
        folderShown = assetFolder;
        return allow_;
    }
    std::atomic<int> timesAsked{0};
    QString folderShown;

private:
    bool allow_;
};

}  // namespace hb::photos::testing
