#pragma once
// The answers to template tokens kept in the program's TokenQueue, which every thread shares and the script wizard
// empties when it starts; the answer given last is kept beside it, as the queue's buffer holds it.

#include "data/QvGlobals.h"
#include "scripts/TemplateTokens.h"

namespace scripts {

class TokenQueueAnswers final : public TokenAnswers {
public:
    explicit TokenQueueAnswers(data::GlobalQueue<data::TokenQueueEntry>& queue = data::globals().TokenQueue);

    std::optional<std::string> find(std::string_view prompt) override;
    void remember(std::string_view prompt, std::string_view value) override;
    std::string last() override;
    void setLast(std::string_view value) override;

private:
    data::GlobalQueue<data::TokenQueueEntry>& queue_;
};

} // namespace scripts
