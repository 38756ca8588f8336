/*
 * Checks that empty mail settings are filled from the mail account and that settings already made
 * are kept. Each test prepares a fake account, passes the settings and the news sender to
 * LoadEmailSettings, which changes both in place, and compares the results. The fake also notes
 * each question in order, so a test can tell what was never asked.
 */
#include "app/LoadEmailSettings.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class FakeRegistry : public MailAccountRegistry {
public:
    std::string server, address, replyTo, owner;
    std::vector<std::string> asked;

    std::string GetEmailServer() override { return ask("server", server); }
    std::string GetEmailAddress() override { return ask("address", address); }
    std::string GetEmailReplyToAddress() override { return ask("replyTo", replyTo); }
    std::string GetRegUserName() override { return ask("owner", owner); }

private:
    // Notes the question even when the answer is empty.
    std::string ask(const char* what, const std::string& value) {
        asked.emplace_back(what);
        return value;
    }
};

TEST(LoadEmailSettingsTest, EmptySettingsComeFromTheMailAccount) {
    FakeRegistry registry;
    registry.server = "smtp.example";
    registry.address = "ann@example";
    registry.replyTo = "reply@example";
    registry.owner = "Ann Lee";
    EmailSettings email;
    std::string news;
    LoadEmailSettings(email, news, registry);
    EXPECT_EQ(email.Host, "smtp.example");
    EXPECT_EQ(email.SenderName, "Ann Lee");
    EXPECT_EQ(email.Sender, "reply@example");
    EXPECT_EQ(news, "reply@example");
    // The plain address is not asked for once a reply-to address has been found.
    EXPECT_EQ(registry.asked, (std::vector<std::string>{"server", "owner", "replyTo"}));
}

TEST(LoadEmailSettingsTest, TheAccountAddressStandsInForAMissingReplyTo) {
    FakeRegistry registry;
    registry.address = "ann@example";
    EmailSettings email;
    std::string news = "news@example";
    LoadEmailSettings(email, news, registry);
    EXPECT_EQ(email.Sender, "ann@example");
    // Only an empty news sender is filled in.
    EXPECT_EQ(news, "news@example");
}

TEST(LoadEmailSettingsTest, SettingsAlreadyMadeAreKept) {
    FakeRegistry registry;
    registry.server = "smtp.example";
    registry.replyTo = "reply@example";
    registry.owner = "Ann Lee";
    EmailSettings email;
    email.Host = "mail.local";
    email.Sender = "me@local";
    std::string news;
    LoadEmailSettings(email, news, registry);
    EXPECT_EQ(email.Host, "mail.local");
    EXPECT_EQ(email.Sender, "me@local");
    EXPECT_EQ(email.SenderName, ""); // the owner's name only when there is no sender either
    // The empty news sender takes the sender already set, without a question to the account.
    EXPECT_EQ(news, "me@local");
    EXPECT_TRUE(registry.asked.empty());
}

} // namespace
