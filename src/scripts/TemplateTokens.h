#pragma once
// Template tokens: the values a script template leaves open, asked for while the template is copied into a task.
//
// A token is "[?" + an optional kind word FILE, WINDOW or TEXT (any case) and a blank + the prompt + "]"; the kind
// word alone is its own prompt, and "[?]" stands for the answer given last. A token with a kind word always asks,
// showing the answer remembered for its prompt; a token without one asks only when its prompt (any case) has no
// answer yet. Answers are expanded in turn, but a token inside the answer to its own prompt (at any depth) is left
// as written, and "[?" without a "]" is plain text, so expansion always ends.

#include "data/QvRecords.h"

#include <optional>
#include <string>
#include <string_view>

namespace scripts {

enum class TokenKind { Text, File, Window };

// The word that names the kind in a token: "FILE", "WINDOW" or "TEXT".
std::string_view TokenKindWord(TokenKind kind);

// The three prompt windows ("More Information Required").
class TokenPrompt {
public:
    virtual ~TokenPrompt() = default;
    // Asks for the prompt's value with answer pre-filled; true on OK with the value left in answer, false on Cancel.
    virtual bool ask(TokenKind kind, std::string_view prompt, std::string& answer) = 0;
};

// The answers remembered for prompts (TokenQueue), looked up by the upper-cased prompt (at most 45 bytes).
class TokenAnswers {
public:
    virtual ~TokenAnswers() = default;
    virtual std::optional<std::string> find(std::string_view prompt) = 0;
    // Adds or replaces the answer; it also becomes the answer given last.
    virtual void remember(std::string_view prompt, std::string_view value) = 0;
    // The answer given or used last, which "[?]" stands for.
    virtual std::string last() = 0;
    virtual void setLast(std::string_view value) = 0;
};

inline constexpr std::size_t TokenPromptBytes = 45;
inline constexpr std::size_t TokenValueBytes = 255;
// Texts are expanded in a working buffer of this size.
inline constexpr std::size_t TokenWorkingBytes = 255;

// The lookup key of a prompt: upper-cased, cut to 45 bytes, trailing blanks removed.
std::string TokenPromptKey(std::string_view prompt);

// Expands the tokens of text; true when every one was answered (text then holds the expansion, cut to width), false
// when a prompt was cancelled (text unchanged).
bool ExpandTemplateTokens(std::string& text, std::size_t width, TokenPrompt& prompt, TokenAnswers& answers);

// Expands the step's text fields in order (Keystrokes, WaitForWindow, FocusOnWindow, WindowTitleToCheckFor,
// Command, Path, DDEApplicationName, DDEApplicationTopic, DDELinkItem, DDECommand), stopping at the first cancelled
// prompt (false). The two transfer parameters of an FTP or HTTP step are expanded each in its own part of the topic.
// A "Start Program" step left without a start folder then gets its program's folder.
bool ExpandScriptItemTokens(data::SCRIPTING& step, TokenPrompt& prompt, TokenAnswers& answers);

} // namespace scripts
