#pragma once

#include "platform/photos/photo_library.h"

#include <QString>

#include <atomic>

namespace hb::photos::testing {

// Answers the permission prompt as told, counts how often it was asked and keeps the folder the
// prompt named, so tests need no person to click.
class PromptDouble final : public AuthorizationPrompt {
public:
    explicit PromptDouble(PromptAnswer answer) : m_answer(answer) {}
    explicit PromptDouble(bool allow) : PromptDouble(allow ? PromptAnswer::allow : PromptAnswer::dontAllow) {}
    PromptAnswer askForAccess(const QString &assetFolder) override
    {
        ++timesAsked;
        folderShown = assetFolder;
        return m_answer;
    }
    std::atomic<int> timesAsked{0};
    QString folderShown;

private:
    PromptAnswer m_answer;
};

}  // namespace hb::photos::testing
