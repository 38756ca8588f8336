/*
 * Puts a report of a damaged file into words, sends them to the log and, unless the caller shows
 * its own message, to a box. Both damaged() and metAgain() go through writeDown, which writes the
 * lines or, while logging is off, parks the error in unwritten_. A parked error leaves that map
 * when its lines are written, through a later report of the same file or through writeWaiting.
 */
#include "common/DamageNotice.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

namespace engine {

std::vector<std::string> LogLinesOf(std::string_view text) {
    constexpr std::size_t width = sizeof data::QV_LOG{}.LogData;
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = at;
        bool quoted = false;
        // Blanks between quotes belong to the word; a quote that is not closed takes in the rest
        // of the text.
        while (end < text.size() && (quoted || text[end] != ' '))
            quoted ^= text[end++] == '"';
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    std::vector<std::string> lines;
    bool sentenceEnded = true;
    for (std::string_view word : words) {
        // The 1 is the blank before the word: in a column of 128, a line of 120 bytes still takes
        // a word of 7, while one of 8 starts a new line.
        const bool fits = !lines.empty() && lines.back().size() + 1 + word.size() <= width;
        if (sentenceEnded || !fits)
            lines.emplace_back();
        else
            lines.back() += ' ';
        sentenceEnded = word.back() == '.' || word.back() == ':';
        while (lines.back().size() + word.size() > width) {
            const std::size_t room = width - lines.back().size();
            // Looks for the last slash that fits; cut + 1 leaves it at the end of this line, so
            // the next begins with a folder's name.
            std::size_t cut = word.substr(0, room).rfind('/');
            cut = cut == std::string_view::npos || cut == 0 ? runtime::fitUtf8(word, room).size() : cut + 1;
            if (cut == 0) { // not even one character fits after what the line holds
                lines.emplace_back();
                continue;
            }
            lines.back() += word.substr(0, cut);
            word.remove_prefix(cut);
            lines.emplace_back();
        }
        lines.back() += word;
    }
    return lines;
}

std::string DamageNotice::text(const runtime::FileErrorState& error) {
    std::string said = error.driverMessage.empty() ? error.file + " is damaged" : error.driverMessage;
    if (!said.ends_with('.'))
        said += '.';
    return said;
}

void DamageNotice::writeDown(const runtime::FileErrorState& error) {
    if (!log_.writing()) {
        // An error already waiting for this file stays as it is, so the first one is logged.
        unwritten_.try_emplace(error.file, error);
        return;
    }
    unwritten_.erase(error.file);
    for (const std::string& line : LogLinesOf(text(error)))
        log_.WriteLog(line, kDamagedFileLabel);
}

void DamageNotice::writeWaiting() {
    // Walks a copy, because writeDown erases from unwritten_ while the loop runs.
    const std::map<std::string, runtime::FileErrorState> waiting = unwritten_;
    for (const auto& [file, error] : waiting)
        writeDown(error);
}

void DamageNotice::damaged(const runtime::FileErrorState& error, bool callerShows) {
    writeDown(error);
    if (!callerShows)
        messages_.show(text(error), kDamagedFileTitle);
}

void DamageNotice::metAgain(const runtime::FileErrorState& error) {
    if (unwritten_.count(error.file))
        writeDown(error);
}

} // namespace engine
