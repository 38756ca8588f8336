#pragma once
// A prompt that answers from a list and records what it was asked, and answers kept in memory.

#include "scripts/TemplateTokens.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scripts::test {

class ScriptedPrompt : public TokenPrompt {
public:
    struct Asked {
        TokenKind kind;
        std::string prompt;
        std::string shown; // the answer the window opened with
    };

    // The next prompt is answered with this value; nothing means Cancel.
    void answer(std::optional<std::string> value) { answers_.push_back(std::move(value)); }

    bool ask(TokenKind kind, std::string_view prompt, std::string& answer) override {
        asked.push_back({kind, std::string(prompt), answer});
        if (answers_.empty())
            return false;
        std::optional<std::string> next = std::move(answers_.front());
        answers_.pop_front();
        if (!next)
            return false;
        answer = *next;
        return true;
    }

    std::vector<Asked> asked;

private:
    std::deque<std::optional<std::string>> answers_;
};

class MemoryAnswers : public TokenAnswers {
public:
    std::optional<std::string> find(std::string_view prompt) override {
        auto found = values.find(std::string(prompt));
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void remember(std::string_view prompt, std::string_view value) override {
        values[std::string(prompt)] = std::string(value);
        last_ = value;
    }
    std::string last() override { return last_; }
    void setLast(std::string_view value) override { last_ = value; }

    std::map<std::string, std::string> values;

private:
    std::string last_;
};

} // namespace scripts::test
