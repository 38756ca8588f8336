/*
 * Chooses the prompt window for a token's kind, runs it and reports whether it ended with OK. The
 * windows are built for one question and destroyed afterwards; only the answer text passes back to
 * the caller.
 */
#include "scripts/TemplateTokenWindows.h"

#include "scripts/TemplateTokenAskFile.h"
#include "scripts/TemplateTokenAskText.h"
#include "scripts/TemplateTokenAskWindow.h"

namespace scripts {

namespace {

template <class Window, class... Args> bool askWith(std::string& answer, Args&&... args) {
    Window window(std::forward<Args>(args)...);
    static_cast<ui::WindowManager&>(window).Run();
    // The window worked on its own copy of the answer, so anything but OK leaves the caller's text
    // untouched.
    if (window.Result() != 1)
        return false;
    answer = window.Answer();
    return true;
}

} // namespace

TemplateTokenWindows::TemplateTokenWindows(platform::WindowSystem& windows, runtime::ErrorClass& errors,
                                           const data::QvGlobals& globals)
    : windows_(windows), errors_(errors), globals_(globals) {}

bool TemplateTokenWindows::ask(TokenKind kind, std::string_view prompt, std::string& answer) {
    switch (kind) {
    case TokenKind::File:
        return askWith<TemplateTokenAskFile>(answer, prompt, answer, errors_);
    case TokenKind::Window:
        return askWith<TemplateTokenAskWindow>(answer, prompt, answer, errors_, windows_,
                                               globals_.GLO.ExcludeHiddenWindows != 0);
    // Text leaves the switch and shares the final return, which also covers a value outside the
    // enumeration.
    case TokenKind::Text:
        break;
    }
    return askWith<TemplateTokenAskText>(answer, prompt, answer, errors_);
}

} // namespace scripts
