/*
 * Sets program arguments and checks what CommandValue answers for a range of names.
 */
#include "engine/ProgramCommandLine.h"

#include <gtest/gtest.h>

TEST(ProgramCommandLineTest, NamedValuesAndFlags) {
    engine::SetProgramArguments({"PATH=/data/velmora", "user=\"Ann Example\"", "/i", "DATA="});
    // Names match in either case and quotes are stripped from values. An argument without an
    // equals sign answers itself as it was passed, so /I gives /i. PAT shows that part of a name
    // is not enough; a missing name gives an empty text.
    const std::pair<std::string_view, std::string_view> cases[] = {{"PATH", "/data/velmora"},
                                                                   {"path", "/data/velmora"},
                                                                   {"User", "Ann Example"},
                                                                   {"/I", "/i"},
                                                                   {"DATA", ""},
                                                                   {"/X", ""},
                                                                   {"PAT", ""},
                                                                   {"", ""}};
    for (const auto& [name, value] : cases)
        EXPECT_EQ(engine::CommandValue(name), value) << name;
    // The new list replaces the old one, so PATH is gone.
    engine::SetProgramArguments({});
    EXPECT_EQ(engine::CommandValue("PATH"), "");
}
