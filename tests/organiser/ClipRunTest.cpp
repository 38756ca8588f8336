// The clipboard list's Run parser over the texts people copy: links cut at the first blank or quote, paths quoted
// or not, the "www" start, several targets in one text, and texts with nothing to run.

#include "organiser/ClipRun.h"

#include <gtest/gtest.h>

namespace {

using organiser::ClipRunTargets;
using organiser::ClipTarget;
using organiser::ClipTargetKind;
using organiser::ClipTextLooksRunnable;

constexpr auto Link = ClipTargetKind::Link;
constexpr auto Program = ClipTargetKind::Program;
constexpr auto Shortcut = ClipTargetKind::Shortcut;

// The target lists are compared whole, so kind, text and order all count.
struct Case {
    const char* text;
    std::vector<ClipTarget> targets;
};

TEST(ClipRunTest, FindsLinksAndPathsAsTheTextHoldsThem) {
    const Case cases[] = {
        {"see http://a.b/c d", {{Link, "http://a.b/c"}}},
        {"see HTTP://A.b/C\"quoted", {{Link, "HTTP://A.b/C"}}},
        {"secure https://x.org/p?q=1 now", {{Link, "https://x.org/p?q=1"}}},
        {"write to mailto:ann@x.org today", {{Link, "mailto:ann@x.org"}}},
        {"line one\nhttp://a.b\nline three", {{Link, "http://a.b"}}},
        {"x \"C:\\Program Files\\p.exe\" y", {{Program, "C:\\Program Files\\p.exe"}}},
        {"run C:\\tools\\p.exe now", {{Program, "C:\\tools\\p.exe"}}},
        {"/usr/bin/tool.EXE", {{Program, "/usr/bin/tool.EXE"}}},
        {"desk \"My Link.lnk\" and fav.url", {{Shortcut, "My Link.lnk"}, {Shortcut, "fav.url"}}},
        {"http://a.b mailto:c@d e.lnk", {{Link, "http://a.b"}, {Link, "mailto:c@d"}, {Shortcut, "e.lnk"}}},
        {"http://a.b https://c.d", {{Link, "http://a.b"}, {Link, "https://c.d"}}},
        {"www.example.org  ", {{Link, "http://www.example.org"}}},
        {"WWW.example.org", {}},
        {"www.x.org/a.exe", {{Program, "www.x.org/a.exe"}}},
        {"just some words", {}},
        {"", {}},
        {"http: alone", {{Link, "http:"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipRunTargets(c.text), c.targets) << c.text;
}

TEST(ClipRunTest, LinkCutsAtTwoHundredFiftyFiveCharacters) {
    const std::string longLink = "http://" + std::string(400, 'a');
    const auto targets = ClipRunTargets(longLink);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].command.size(), 255u);
}

TEST(ClipRunTest, RunnableLooksCoverEveryTargetButTheWwwStart) {
    for (const char* text : {"http://a", "go HTTPS://a", "mailto:x", "a.exe", "b.LNK", "c.url"})
        EXPECT_TRUE(ClipTextLooksRunnable(text)) << text;
    for (const char* text : {"www.a.org", "plain", "", "exe lnk"})
        EXPECT_FALSE(ClipTextLooksRunnable(text)) << text;
}

} // namespace
