/*
 * Replaces the tokens in a script step's text fields with answers that are remembered, repeated or
 * asked for. ExpandScriptItemTokens walks the fields and passes each text to ExpandTemplateTokens,
 * which starts one Expansion for it. That object parses a token, resolves it, and expands the
 * answer by calling itself before appending it. A cancelled prompt travels back up through every
 * level as an empty optional and then as false. Answers are shared between fields through
 * TokenAnswers, so the order of the fields decides which question comes first.
 */
#include "scripts/TemplateTokens.h"

#include "runtime/FixedText.h"
#include "scripting/CommandLine.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptStep.h"
#include "scripts/ScriptTextReader.h"

#include <algorithm>
#include <vector>

namespace scripts {

namespace {

constexpr std::string_view TokenStart = "[?";
constexpr std::size_t MaxTokensPerText = 4096;

struct KindWord {
    std::string_view word;
    TokenKind kind;
};

constexpr KindWord KindWords[] = {{"FILE", TokenKind::File}, {"WINDOW", TokenKind::Window}, {"TEXT", TokenKind::Text}};

struct Token {
    bool repeatsLast = false;      // "[?]"
    std::optional<TokenKind> kind; // given by a kind word: always asks
    std::string prompt;
};

// The token's body is what stands between "[?" (blanks after it dropped) and "]".
Token parseToken(std::string_view body) {
    Token token;
    // The caller has skipped leading blanks, so "[?  ]" arrives here empty as well.
    if (body.empty()) {
        token.repeatsLast = true;
        return token;
    }
    std::size_t blank = body.find(' ');
    // Only the whole first word counts: "file Pick one" gives the kind File and the prompt "Pick
    // one", while "Filename" matches no kind and stays a plain prompt. Without a blank the word is
    // the entire body.
    std::string word = runtime::upper(body.substr(0, blank));
    for (const KindWord& kind : KindWords) {
        if (word != kind.word)
            continue;
        token.kind = kind.kind;
        std::string_view after = blank == std::string_view::npos ? std::string_view{} : body.substr(blank + 1);
        // A kind word followed by nothing but blanks is its own prompt, as if it stood alone.
        token.prompt = TrimRight(after).empty() ? std::string(kind.word) : std::string(after);
        return token;
    }
    token.prompt = std::string(body);
    return token;
}

// Holds the state of one text's expansion. The nested calls of expand share the active prompts and
// the budget, so an object must not be reused for another text.
class Expansion {
public:
    Expansion(TokenPrompt& prompt, TokenAnswers& answers) : prompt_(prompt), answers_(answers) {}

    // The text with its tokens answered; nothing when a prompt was cancelled.
    std::optional<std::string> expand(std::string_view text) {
        std::string out;
        std::size_t pos = 0;
        // Once the result reaches the working size the rest is dropped, and tokens further on are
        // not asked for.
        while (out.size() < TokenWorkingBytes) {
            std::size_t open = text.find(TokenStart, pos);
            if (open == std::string_view::npos) {
                out += text.substr(pos);
                break;
            }
            out += text.substr(pos, open - pos);
            std::size_t bodyStart = text.find_first_not_of(' ', open + TokenStart.size());
            // When only blanks follow the "[?", there is no body start, and the token counts as
            // unclosed like one without "]".
            std::size_t close = bodyStart == std::string_view::npos ? bodyStart : text.find(']', bodyStart);
            if (close == std::string_view::npos) {
                out += text.substr(open);
                break;
            }
            pos = close + 1;
            Token token = parseToken(text.substr(bodyStart, close - bodyStart));
            // All "[?]" tokens share one key, so a "[?]" inside the answer that "[?]" stands for
            // is left as written: with "a[?]b" as the last answer, "[?]" becomes "a[?]b" and goes
            // no deeper.
            std::string key = token.repeatsLast ? std::string() : TokenPromptKey(token.prompt);
            // This test comes before resolve, so a token left as written neither asks nor changes
            // the last answer.
            if (budget_ == 0 || std::find(active_.begin(), active_.end(), key) != active_.end()) {
                out += text.substr(open, pos - open);
                continue;
            }
            --budget_;
            std::optional<std::string> answer = resolve(token, key);
            if (!answer)
                return std::nullopt;
            // The key is active only while its own answer is expanded. It is taken off before the
            // cancel test, so the same prompt may appear again later in the text.
            active_.push_back(key);
            std::optional<std::string> inner = expand(*answer);
            active_.pop_back();
            if (!inner)
                return std::nullopt;
            out += *inner;
        }
        return std::string(runtime::fitUtf8(out, TokenWorkingBytes));
    }

private:
    std::optional<std::string> resolve(const Token& token, const std::string& key) {
        if (token.repeatsLast)
            return std::string(TrimRight(answers_.last()));
        if (!token.kind) {
            // A remembered answer is used without asking, but it still becomes the one "[?]"
            // repeats.
            if (std::optional<std::string> known = answers_.find(key)) {
                answers_.setLast(*known);
                return std::string(TrimRight(*known));
            }
        }
        // The remembered answer, if there is one, is what the prompt opens with; a token without a
        // kind word asks with the text window.
        std::string answer = answers_.find(key).value_or(std::string());
        if (!prompt_.ask(token.kind.value_or(TokenKind::Text), token.prompt, answer))
            return std::nullopt;
        // Cut and trimmed before it is remembered, so a later token gets the same value as this
        // one.
        answer = std::string(TrimRight(runtime::fitUtf8(answer, TokenValueBytes)));
        answers_.remember(key, answer);
        return answer;
    }

    TokenPrompt& prompt_;
    TokenAnswers& answers_;
    std::vector<std::string> active_; // prompts whose answers are being expanded
    // Tokens one text may answer in all; answers full of tokens that answer to nothing cannot make the work grow
    // without end. Tokens past it stay as written.
    std::size_t budget_ = MaxTokensPerText;
};

template <std::size_t N> bool expandField(char (&field)[N], TokenPrompt& prompt, TokenAnswers& answers) {
    // The work is done on a copy, so a cancelled prompt leaves the field as it was.
    std::string text(runtime::text(field));
    if (!ExpandTemplateTokens(text, N, prompt, answers))
        return false;
    runtime::setText(field, text);
    return true;
}

bool carriesTransferParameters(const data::SCRIPTING& step) {
    if (runtime::text(step.Action) != action::FileActions)
        return false;
    std::string_view subAction = ParseFileAction(runtime::upper(runtime::text(step.DDEType)));
    return subAction == fileaction::FtpUpload || subAction == fileaction::FtpDownload ||
           subAction == fileaction::HttpDownload;
}

bool expandTopic(data::SCRIPTING& step, TokenPrompt& prompt, TokenAnswers& answers) {
    if (!carriesTransferParameters(step))
        return expandField(step.DDEApplicationTopic, prompt, answers);
    // The two parts share one field. Expanding them separately keeps a long user name from running
    // into the password's part, and nothing is written back until both are answered.
    std::string user(TransferUser(step));
    std::string password(TransferPassword(step));
    if (!ExpandTemplateTokens(user, TransferUserBytes, prompt, answers) ||
        !ExpandTemplateTokens(password, sizeof step.DDEApplicationTopic - TransferUserBytes, prompt, answers))
        return false;
    SetTransferParameters(step, user, password);
    return true;
}

// The start folder of a program step: the folder of its program, the command's first argument as the command line
// is split when the step runs (a quoted program may hold blanks; what follows it are its arguments); none when the
// program is named without a folder (it is then found on the search path and starts in the current folder).
std::string programFolder(std::string_view command) {
    const std::vector<std::string> arguments = engine::SplitCommandLine(command);
    if (arguments.empty())
        return {};
    const std::string& program = arguments.front();
    const std::size_t separator = program.find_last_of("\\/");
    if (separator == std::string::npos)
        return {};
    // "C:\Tools\app.exe" has its last separator at position 8 and gives "C:\Tools". A separator at
    // position 0 is kept, so "\app.exe" gives "\" and not an empty folder.
    return program.substr(0, separator == 0 ? 1 : separator);
}

} // namespace

std::string_view TokenKindWord(TokenKind kind) {
    for (const KindWord& word : KindWords)
        if (word.kind == kind)
            return word.word;
    return {};
}

std::string TokenPromptKey(std::string_view prompt) {
    std::string upper = runtime::upper(prompt);
    // Trimmed after the cut, because the cut can itself leave a blank at the end.
    return std::string(TrimRight(runtime::fitUtf8(upper, TokenPromptBytes)));
}

bool ExpandTemplateTokens(std::string& text, std::size_t width, TokenPrompt& prompt, TokenAnswers& answers) {
    // Text without a token start is returned as it is, without being cut to width.
    if (text.find(TokenStart) == std::string::npos)
        return true;
    std::optional<std::string> expanded = Expansion(prompt, answers).expand(text);
    if (!expanded)
        return false;
    text = std::string(runtime::fitUtf8(*expanded, width));
    return true;
}

bool ExpandScriptItemTokens(data::SCRIPTING& step, TokenPrompt& prompt, TokenAnswers& answers) {
    // The && chain fixes the order of the questions and stops at the first cancel; fields before
    // that one keep their expanded text.
    bool answered = expandField(step.Keystrokes, prompt, answers) && expandField(step.WaitForWindow, prompt, answers) &&
                    expandField(step.FocusOnWindow, prompt, answers) &&
                    expandField(step.WindowTitleToCheckFor, prompt, answers) &&
                    expandField(step.Command, prompt, answers) && expandField(step.Path, prompt, answers) &&
                    expandField(step.DDEApplicationName, prompt, answers) && expandTopic(step, prompt, answers) &&
                    expandField(step.DDELinkItem, prompt, answers) && expandField(step.DDECommand, prompt, answers);
    if (!answered)
        return false;
    // Done after the expansion, since the program's path may itself have come from a token in
    // Command.
    if (runtime::text(step.Action) == action::StartProgram && runtime::text(step.Path).empty())
        runtime::setText(step.Path, programFolder(runtime::text(step.Command)));
    return true;
}

} // namespace scripts
