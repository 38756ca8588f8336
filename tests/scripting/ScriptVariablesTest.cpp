#include "VariableFixture.h"

#include "common/FormatDate.h"

#include <thread>

using namespace engine;
using enginetest::VariableFixture;

namespace {

struct Expansion {
    const char* text;
    const char* expanded;
};

class TranslateTextTest : public VariableFixture {
protected:
    TranslateTextTest() {
        variables.SetVariable("Name", "Bob");
        variables.SetVariable("B", "held");
        variables.SetVariable("V", "x[[W]"); // stored as x[W]
        variables.SetVariable("W", "y");
        variables.SetVariable("VW", "[[W]"); // stored as [W]
        variables.SetVariable("A", "B");
        variables.SetVariable("XB", "found");
        variables.SetVariable("OPEN", "[[");   // a lone "["
        variables.SetVariable("HALF", "a[[x"); // an unclosed reference
        environment.clipboard = "clip text   ";
        environment.focus = "Untitled - Notepad";
    }

    std::size_t lookups() const {
        std::size_t n = 0;
        for (const auto& [label, text] : environment.log)
            n += label == LogTranslateVariable;
        return n;
    }
};

TEST_F(TranslateTextTest, StoredValuesHoldTheirBrackets) {
    EXPECT_EQ(value("v"), "x[W]");
    EXPECT_EQ(value("VW"), "[W]");
    EXPECT_EQ(value("open"), "[");
}

TEST_F(TranslateTextTest, ReservedWordsAndReferences) {
    const Expansion cases[] = {
        {"Dear [NAME],", "Dear Bob,"},
        {"[name] and [Name]", "Bob and Bob"},
        {"[YYYY-MM-DD]", "2025-03-05"},
        {"[DD-MM-YY]", "05-03-25"},
        {"[MM-DD-YY]", "03-05-25"},
        {"[DDMMYY]", "050325"},
        {"[MMDDYY]", "030525"},
        {"[DATE]", "20250305"},
        {"[DATE-1]", "20250304"},
        {"[DATE+1]", "20250306"},
        {"[TODAY]", "MAR 5,2025"},
        {"[today]", "MAR 5,2025"},
        {"[YESTERDAY]", "MAR 4,2025"},
        {"[TOMORROW]", "MAR 6,2025"},
        {"[TIME]", "090530"},
        {"[NOW]", "09:05"},
        {"<[CLIPBOARD]>", "<clip text>"},
        {"[FOCUS]", "Untitled - Notepad"},
        {"[=2+3]", "5"},
        {"a [UNKNOWN] b", "a  b"},
        {"[UNKNOWN][NAME]", "Bob"}, // the reference right behind an empty value is still expanded
        {"trailing blanks go   ", "trailing blanks go"},
        {"x[", "x["}, // a "[" in the last position is left alone
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(variables.TranslateText(c.text), c.expanded) << c.text;
}

TEST_F(TranslateTextTest, EscapesNestingAndRescanning) {
    const Expansion cases[] = {
        {"Total: [[5]", "Total: [5]"},
        {"a[]b", "a]b"},
        {"[[B]]", "[B]]"},        // an escaped bracket, whatever B holds
        {"[[[B]", "[[B]"},        // the "[" right behind an escaped one is not looked at
        {"[V]", "xy"},            // an inserted value is scanned again from its second character
        {"[VW]", "[W]"},          // ... but not from its first
        {"[X[A]]", "found"},      // the inner reference first, then the variable XB
        {"[X[A]", "[XB"},         // the inner reference expanded inside an unclosed one
        {"[[[X[A]]", "[[XB]"},    // the "[" behind the escape is not looked at: only [A] is a reference
        {"[[ [X[A]]", "[ found"}, // escape, then a nested reference
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(variables.TranslateText(c.text), c.expanded) << c.text;
}

TEST_F(TranslateTextTest, UnclosedBracketsStayAsTheyAre) {
    const Expansion cases[] = {
        {"Hello [NAME", "Hello [NAME"},
        {"[NAME] and [more text", "Bob and [more text"},
        {"[OPEN]x[OPEN]", "[x["},     // a value that is a lone "["
        {"[HALF] [NAME]", "a[x Bob"}, // a value holding an unclosed reference swallows no other reference
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(variables.TranslateText(c.text), c.expanded) << c.text;
}

TEST_F(TranslateTextTest, AReferenceLongerThanTheLimitLeavesTheRestAlone) {
    const std::string text = "[" + std::string(ReferenceLookLimit + 10, 'x') + "] [NAME]";
    EXPECT_EQ(variables.TranslateText(text), text);
    const std::string shorter = "[" + std::string(ReferenceLookLimit - 10, 'x') + "] [NAME]";
    EXPECT_EQ(variables.TranslateText(shorter), " Bob");
}

TEST_F(TranslateTextTest, AValueNamingItselfFillsTheBufferAndStops) {
    variables.SetVariable("SELF", "a[[SELF]");
    environment.debug = true; // every lookup is logged, so the log counts them
    const std::string expanded = variables.TranslateText("[SELF]");
    // Each pass inserts "a[SELF]" in place of "[SELF]"; the last one that fits is cut, leaving an unclosed reference.
    EXPECT_EQ(expanded, std::string(ExpansionBufferSize - 5, 'a') + "[SELF");
    EXPECT_LE(lookups(), ExpansionBufferSize);
}

TEST_F(TranslateTextTest, ANestedValueNamingItselfStopsAtTheLookLimit) {
    variables.SetVariable("N", "[[N]");
    environment.debug = true;
    EXPECT_EQ(variables.TranslateText("[X[N]] [NAME]"), "[X[N]] [NAME]");
    EXPECT_LE(lookups(), ReferenceLookLimit);
}

TEST_F(TranslateTextTest, LongTextIsCutToTheBuffer) {
    const std::string text(ExpansionBufferSize + 100, 'z');
    EXPECT_EQ(variables.TranslateText(text).size(), ExpansionBufferSize);
    // A value that pushes the text past the end cuts the end, never inside a character.
    variables.SetVariable("WIDE", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    const std::string lead(ExpansionBufferSize - 9, 'z');
    EXPECT_EQ(variables.TranslateText(lead + "[WIDE]\xC3\xA9x"), lead + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(TranslateTextTest, DebugModeLogsEveryLookup) {
    environment.debug = true;
    variables.TranslateText("[NAME] [=1+1]");
    ASSERT_EQ(environment.log.size(), 4u);
    EXPECT_EQ(environment.log[0], std::make_pair(std::string(LogTranslateVariable), std::string("NAME")));
    EXPECT_EQ(environment.log[1], std::make_pair(std::string(LogTranslateVariable), std::string("=1+1")));
    EXPECT_EQ(environment.log[2], std::make_pair(std::string(LogEvaluation), std::string("1+1")));
    EXPECT_EQ(environment.log[3], std::make_pair(std::string(LogEvaluation), std::string("Result:  2")));
}

TEST_F(VariableFixture, TodayFollowsTheUserPicture) {
    environment.dateFormat = "d17";
    EXPECT_EQ(variables.TranslateVariable("TODAY"), FormatDate(enginetest::kToday, "d17"));
    environment.dateFormat = "d10";
    EXPECT_EQ(variables.TranslateVariable("TODAY"), "2025/03/05");
}

struct ContactCase {
    const char* defaultContact;
    const char* line;
};

TEST_F(VariableFixture, ContactReferenceGivesTheChosenContactLine) {
    data::CONTACT ann{};
    ann.ClientID = 7;
    runtime::setText(ann.FirstName, "Ann");
    runtime::setText(ann.LastName, "Lee");
    runtime::setText(ann.Company, "Acme");
    runtime::setText(ann.WorkDayPhone, " 555-1234");
    runtime::setText(ann.HomeEveningPhone, "555-9876");
    runtime::setText(ann.OtherPhone, "555-0000");
    runtime::setText(ann.Fax, "555-1111");
    runtime::setText(ann.Email, "ann@acme.example");
    const ContactCase cases[] = {
        {"Business", "Ann Lee, Acme - 555-1234"},       {"Home", "Ann Lee, Acme - 555-9876"},
        {"Other", "Ann Lee, Acme - 555-0000"},          {"Fax", "Ann Lee, Acme - 555-1111"},
        {"E-mail", "Ann Lee, Acme - ann@acme.example"}, {"None", "Ann Lee, Acme - Bus:555-1234/Res:555-9876"},
    };
    for (const ContactCase& c : cases) {
        runtime::setText(ann.DefaultContact, c.defaultContact);
        environment.contacts[7] = ann;
        EXPECT_EQ(variables.TranslateText("[Contact 7]"), c.line) << c.defaultContact;
    }
    // No first name and no company: the line starts at the last name.
    runtime::setText(ann.FirstName, "");
    runtime::setText(ann.Company, "");
    runtime::setText(ann.DefaultContact, "Business");
    environment.contacts[7] = ann;
    EXPECT_EQ(variables.TranslateVariable("CONTACT 7"), "Lee - 555-1234");
    // A contact that does not exist is looked up as a variable.
    EXPECT_EQ(variables.TranslateVariable("CONTACT 99"), "");
    variables.SetVariable("contact 99", "kept");
    EXPECT_EQ(variables.TranslateVariable("CONTACT 99"), "kept");
}

TEST_F(VariableFixture, SetVariableStoresTextAndNumber) {
    variables.SetVariable("Sum", "=2+3");
    auto sum = variables.Find("SUM");
    ASSERT_TRUE(sum);
    EXPECT_EQ(runtime::text(sum->Name), "SUM");
    EXPECT_EQ(runtime::text(sum->StringValue), "5");
    EXPECT_EQ(sum->Value, 500);

    variables.SetVariable("Broken", "=2+");
    EXPECT_EQ(value("broken"), "=2+");
    EXPECT_EQ(variables.Find("BROKEN")->Value, 0);

    variables.SetVariable("Price", "12.345");
    EXPECT_EQ(variables.Find("price")->Value, 1235); // rounded as the decimal it reads, not its binary neighbour
    variables.SetVariable("Price", "words");
    EXPECT_EQ(value("price"), "words");
    EXPECT_EQ(variables.Find("price")->Value, 0);

    // The value is expanded before it is stored, and "=" applies to the expanded text.
    variables.SetVariable("Copy", "[price]!");
    EXPECT_EQ(value("COPY"), "words!");
    variables.SetVariable("Twice", "=[sum]*2");
    EXPECT_EQ(value("TWICE"), "10");

    // A name is kept upper-cased and cut to 32 characters; a value is cut to 255.
    variables.SetVariable(std::string(40, 'n'), std::string(300, 'v'));
    EXPECT_EQ(value(std::string(32, 'N')), std::string(255, 'v'));
}

TEST_F(VariableFixture, VariablesAreKeptInNameOrder) {
    for (const char* name : {"delta", "Alpha", "charlie", "BRAVO", "alpha"})
        variables.SetVariable(name, name);
    std::vector<std::string> names;
    queue.with([&](const std::vector<data::VarQEntry>& entries) {
        for (const data::VarQEntry& e : entries)
            names.emplace_back(runtime::text(e.Name));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE", "DELTA"}));
    EXPECT_EQ(value("ALPHA"), "alpha");
}

TEST_F(VariableFixture, SettingTheClipboardLeavesTheVariablesAlone) {
    variables.SetVariable("clipboard", "abc   ");
    EXPECT_EQ(environment.clipboard, "abc");
    EXPECT_FALSE(variables.Find("CLIPBOARD"));
    queue.with([](const std::vector<data::VarQEntry>& entries) { EXPECT_TRUE(entries.empty()); });
}

TEST_F(VariableFixture, ThreadsShareTheVariables) {
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([this, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
                variables.SetVariable(name, std::to_string(i));
                EXPECT_EQ(variables.TranslateText("[" + name + "]"), std::to_string(i));
            }
        });
    for (std::thread& w : workers)
        w.join();
    std::size_t count = 0;
    bool ordered = true;
    queue.with([&](const std::vector<data::VarQEntry>& entries) {
        count = entries.size();
        for (std::size_t i = 1; i < entries.size(); ++i)
            ordered = ordered &&
                      runtime::compareClipped(runtime::text(entries[i - 1].Name), runtime::text(entries[i].Name)) < 0;
    });
    EXPECT_EQ(count, static_cast<std::size_t>(threads * perThread));
    EXPECT_TRUE(ordered);
}

struct ValueTest {
    const char* name;
    const char* op;
    const char* compareValue;
    bool result;
};

class TestValueTest : public VariableFixture {
protected:
    TestValueTest() {
        variables.SetVariable("FileSize", "100");
        variables.SetVariable("Empty", "0");
        variables.SetVariable("NAME", "abc");
        variables.SetVariable("Ten", "10");
        variables.SetVariable("Count#", "abc");
        variables.SetVariable("Other", "abd");
    }
};

TEST_F(TestValueTest, TextComparisons) {
    const ValueTest cases[] = {
        {"NAME", "=", "abc", true},   {"NAME", "=", "abc   ", true},  {"NAME", "=", "ABC", false},
        {"NAME", "<", "abd", true},   {"NAME", "<", "abc", false},    {"NAME", "<=", "abc", true},
        {"NAME", "<=", "abb", false}, {"NAME", ">", "abb", true},     {"NAME", ">", "abc", false},
        {"NAME", "=>", "abc", true},  {"NAME", "=>", "abd", false},   {"NAME", "<>", "abd", true},
        {"NAME", "<>", "abc", false}, {"NAME", "<", "[OTHER]", true}, {"NAME", "=", "[[NAME]", false},
        {"name", "=", "abc", true},
    };
    for (const ValueTest& c : cases)
        EXPECT_EQ(variables.TestValue(c.name, c.op, c.compareValue), c.result)
            << c.name << ' ' << c.op << ' ' << c.compareValue;
}

TEST_F(TestValueTest, NumberComparisons) {
    const ValueTest cases[] = {
        {"FILESIZE", ">", "0", true},     {"FILESIZE", "=", "100.00", true}, {"FILESIZE", "<", "99", false},
        {"FILESIZE", "<=", "100", true},  {"FILESIZE", "=>", "101", false},  {"FILESIZE", "<>", "100", false},
        {"TEN", ">", "9", true},        // as texts "10" would sort before "9"
        {"EMPTY", "=", "0", true},      // 0 on both sides and a plain name: compared as texts
        {"EMPTY", "=", "0.0", false},   // ... so "0" and "0.0" differ
        {"FILEEXISTS", "=", "0", true}, // unset, but a numeric name: 0 = 0
        {"COUNT#", "=", "0", true},     // "#" makes the name numeric: "abc" reads as 0
        {"NAME", "<", "5", true},       // a number on either side compares numbers: 0 < 5
        {"DATE", "=>", "20250305", true}, {"DATE", ">", "20250305", false},  {"TIME", "<", "100000", true},
    };
    for (const ValueTest& c : cases)
        EXPECT_EQ(variables.TestValue(c.name, c.op, c.compareValue), c.result)
            << c.name << ' ' << c.op << ' ' << c.compareValue;
}

TEST_F(TestValueTest, UnknownOperatorsAreFalse) {
    for (const char* op : {">=", "==", "!=", "", "=<"}) {
        EXPECT_FALSE(variables.TestValue("FILESIZE", op, "0")) << op;
        EXPECT_FALSE(variables.TestValue("NAME", op, "abc")) << op;
    }
}

TEST(NumericValueTest, ReadsPlainDecimalsIntoHundredths) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"5", 500},
        {" -3.5 ", -350},
        {"1,200", 120000},
        {"1.005", 101},
        {"-1.005", -101},
        {"1.004", 100},
        {"abc", 0},
        {"", 0},
        {"12abc", 0},
        {"1e999", 0},
        {"99999999999999999999", 92'000'000'000'000'000},
    };
    for (const auto& [text, hundredths] : cases)
        EXPECT_EQ(NumericValue(text), hundredths) << text;
}

} // namespace
