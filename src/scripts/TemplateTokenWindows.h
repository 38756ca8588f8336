#pragma once
// The token prompts on the window layer: each kind asks with its own window on the caller's thread. The window
// prompt lists the desktop's windows through the platform's window service, honouring the setting that leaves
// hidden windows out.

#include "data/QvGlobals.h"
#include "platform/WindowSystem.h"
#include "runtime/ErrorClass.h"
#include "scripts/TemplateTokens.h"

namespace scripts {

class TemplateTokenWindows final : public TokenPrompt {
public:
    // errors: the error object whose procedure name each prompt takes while it is open.
    TemplateTokenWindows(platform::WindowSystem& windows, runtime::ErrorClass& errors,
                         const data::QvGlobals& globals = data::globals());

    bool ask(TokenKind kind, std::string_view prompt, std::string& answer) override;

private:
    platform::WindowSystem& windows_;
    runtime::ErrorClass& errors_;
    const data::QvGlobals& globals_;
};

} // namespace scripts
