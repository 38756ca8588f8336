// The text reader against mutated texts: a seeded random mutation loop over a corpus of script lines, bounded in
// iterations so it runs the same way every time. Whatever the text, reading gives well-formed steps, and writing
// what was read and reading it again is stable after one pass.

#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"

#include "scripting/StepFixture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using testsupport::byValue;

namespace scripts {
namespace {

using test::Fields;
using test::Visible;

constexpr std::int32_t Task = 3;

// Seeds that together use quoting, options, escapes, brackets and nested blocks. They sit at the
// front of the pool in the loop below and are not dropped from it.
const std::vector<std::string> Corpus = {
    "DISPLAY \"Backup done\" Info &Yes|&No /WAIT\r\n",
    "START \"C:\\P F\\a.exe\" \"\" WAIT=30 PRIORITY=3 MODE=7 ACTION=Open /TRANSLATE\r\n",
    "KEYS Hello, \"world\" [Enter]<13><10>\r\n",
    "WAIT Both 10 \"Untitled - Notepad\" OK\r\nWAIT 0\r\nWAIT 7-Zip\r\n",
    "IF FILESIZE <> 0\r\n   IFWINDOW *Notepad\r\n      SET n \"1,000\"\r\n   END\r\nEND\r\n",
    "FILE \"FTP Upload\" a b host user pass\r\nFILE date x V\r\n",
    "GETINI v \"\" c:\\a.ini Sec\r\nSCRIPT f j\r\nEMAIL 12 cap\r\n",
    "DDE progman progman [ShowGroup(Main,1)]\r\nFOCUS \"Report <91>draft\" OK\r\n",
    "COMMENT \"say <34>hi<34>\"\r\n! x\r\nCLOSE notepad.exe \"\"\r\nIFTIMELESS 30\r\nEXIT\r\n",
};

// The last entry becomes an empty string, because a std::string built from a C literal stops at
// the NUL. mutate turns that empty piece into one real NUL character.
const std::vector<std::string> Pieces = {
    "\"",    "[",      "]",    "<",    ">",     ",",     " ",      "  ",      "\r\n",      "\r",
    "\n",    "\t",     "/",    "\\",   "0",     "7",     "123456", "<13>",    "<10>",      "<9>",
    "<34>",  "<47>",   "<60>", "<91>", "=",     "WAIT=", "MODE=",  "ACTION=", "PRIORITY=", "/TRANSLATE",
    "/WAIT", "/MODAL", "Or",   "BOTH", "KEYS ", "WAIT ", "START ", "FILE ",   "DISPLAY ",  "SET ",
    "!",     "ü",      "€",    "\"\"", "FTP ",  "HTTP",  "x",      "Exists",  "END\r\n",   "\0",
};

// Positions never split a character, so the text stays valid UTF-8.
std::size_t boundary(const std::string& text, std::size_t pos) {
    // Continuation bytes have the form 10xxxxxx, so stepping back over them ends on a lead byte:
    // position 1 inside a leading ü gives 0. The end of the text counts as a boundary and is
    // returned as it is.
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

// Makes one to four edits in a row on its own copy. Of four equally likely draws two insert a
// piece, one erases a short span and one copies a span elsewhere.
std::string mutate(std::string text, std::mt19937& random) {
    // Both ends are included: pick(text.size()) can give the end of the text, while an index needs
    // size() - 1.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    int edits = 1 + static_cast<int>(pick(3));
    for (int i = 0; i < edits; ++i) {
        std::size_t at = boundary(text, pick(text.size()));
        switch (pick(3)) {
        case 0:
        case 1: {
            const std::string& piece = Pieces[pick(Pieces.size() - 1)];
            text.insert(at, piece == std::string("\0") ? std::string(1, '\0') : piece);
            break;
        }
        case 2: {
            // Rounding back can bring end down to at, as with one byte of a ü; the edit then
            // erases nothing.
            std::size_t end = boundary(text, std::min(text.size(), at + pick(8)));
            text.erase(at, end > at ? end - at : 0);
            break;
        }
        default: {
            std::size_t end = boundary(text, std::min(text.size(), at + pick(20)));
            std::string copy = text.substr(at, end > at ? end - at : 0);
            text.insert(boundary(text, pick(text.size())), copy);
            break;
        }
        }
    }
    return text;
}

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: ü starts with 0xC3, and 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in this place gives 0 and fails.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::vector<data::SCRIPTING> stepsOf(const std::vector<ScriptTextStep>& read) {
    std::vector<data::SCRIPTING> steps;
    for (const ScriptTextStep& step : read)
        steps.push_back(step.step);
    return steps;
}

void checkWellFormed(const std::vector<ScriptTextStep>& read, const std::string& text) {
    data::LONG last = 0;
    for (const ScriptTextStep& step : read) {
        ASSERT_EQ(byValue(step.step.ID), Task) << Visible(text);
        // Greater rather than one more, because blank lines use up numbers too. Starting from 0
        // makes the first number at least 1.
        ASSERT_GT(byValue(step.step.Sequence), last) << Visible(text);
        last = step.step.Sequence;
        // Catches a value cut in the middle of a character when it was fitted to its field.
        ASSERT_TRUE(validUtf8(Fields(step.step))) << Visible(text);
    }
}

TEST(ScriptTextFuzz, MutatedTextsReadSafelyAndSettleAfterOnePass) {
    constexpr int Iterations = 20000;
    std::mt19937 random(20240611);
    std::vector<std::string> pool = Corpus;
    for (int i = 0; i < Iterations; ++i) {
        // mutate copies the seed, so the push_back below, which may move the pool's strings, does
        // not touch the text being worked on.
        const std::string& seed = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        std::string text = mutate(seed, random);
        std::vector<ScriptTextStep> read = ReadScriptText(text, Task);
        checkWellFormed(read, text);

        // The first write may normalise the text and leaves out steps with an unknown action, so
        // the comparison starts from once and not from text.
        std::string once = WriteScriptText(stepsOf(read));
        std::vector<ScriptTextStep> readOnce = ReadScriptText(once, Task);
        for (const ScriptTextStep& step : readOnce)
            ASSERT_EQ(step.unknownMessage, "") << Visible(text);
        std::string twice = WriteScriptText(stepsOf(readOnce));
        ASSERT_EQ(Visible(twice), Visible(once)) << "from " << Visible(text);
        ASSERT_EQ(Fields(stepsOf(ReadScriptText(twice, Task))), Fields(stepsOf(readOnce))) << Visible(text);

        // Keep some mutants as seeds so edits pile up, but keep the texts short.
        if (text.size() < 400 && i % 7 == 0)
            pool.push_back(std::move(text));
        // At most one mutant is added per round, so dropping one keeps the pool at 200. The erased
        // entry is the oldest mutant, the first after the corpus.
        if (pool.size() > 200)
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(Corpus.size()));
    }
}

} // namespace
} // namespace scripts
