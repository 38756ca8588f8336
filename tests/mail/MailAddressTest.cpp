/*
 * Checks how a typed recipient list is split into name and address pairs, and which addresses may
 * go into a mail command.
 */
#include "mail/MailAddress.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct SplitCase {
    const char* text;
    std::vector<MailAddress> expected;
};

} // namespace

TEST(MailAddress, ListsSplitIntoOneEntryPerAddress) {
    // Commas and semicolons separate entries only outside quotes and angle brackets, and empty
    // entries vanish. A quote that is never closed keeps the rest together as one address.
    const SplitCase cases[] = {
        {"a@x.org", {{"", "a@x.org"}}},
        {"  a@x.org  ", {{"", "a@x.org"}}},
        {"a@x.org, b@y.org;c@z.org", {{"", "a@x.org"}, {"", "b@y.org"}, {"", "c@z.org"}}},
        {"a@x.org;; ,", {{"", "a@x.org"}}},
        {"Jo Doe <jo@x.org>", {{"Jo Doe", "jo@x.org"}}},
        {"\"Doe, Jo\" <jo@x.org>, b@y.org", {{"Doe, Jo", "jo@x.org"}, {"", "b@y.org"}}},
        {"\"Say \\\"hi\\\"\" <q@x.org>", {{"Say \"hi\"", "q@x.org"}}},
        {"<odd,name@x.org>; b@y.org", {{"", "odd,name@x.org"}, {"", "b@y.org"}}},
        {"", {}},
        {"\"unclosed, a@x.org", {{"", "\"unclosed, a@x.org"}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitAddressList(c.text), c.expected) << c.text;
}

TEST(MailAddress, UsableAddressesHaveNothingThatBreaksACommand) {
    EXPECT_TRUE(IsUsableAddress("a@x.org"));
    EXPECT_TRUE(IsUsableAddress("postmaster"));
    // A CR LF inside an address would end the command line early, and the rest would be read as
    // another command.
    for (const char* bad : {"", "a b@x.org", "a@x.org\r\nRCPT TO:<evil@x.org>", "a<b@x.org", "a@x.org>", "a\t@x"})
        EXPECT_FALSE(IsUsableAddress(bad)) << bad;
}
