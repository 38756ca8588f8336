/*
 * Drives the registry class against an INI file in a temporary folder and checks what it stores,
 * finds, cuts, lists and deletes. The fixture swaps in scripted dialogs and starts the registry in
 * quiet mode, so a failure is read from LastOp, LastKeyName and LastError, and a test that expects
 * a message has to leave quiet mode first. The tests write through PutValue and read back through
 * GetValue, Fetch or LoadQ, and one also opens the INI file itself to see what was really stored.
 * The mail getters are tested by laying out the account keys they follow.
 */
#include "desktop/KTRegistryClass.h"

#include "runtime/IniFile.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

using desktop::KTRegistryClass;
using desktop::RegRoot;

namespace {

constexpr std::string_view AccountManager = "Software\\Microsoft\\Internet Account Manager";

class KTRegistryClassTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the dialogs are handed over, since the unique_ptr is empty
    // after the move. The dialogs are in place before Init, so that no real message box can come
    // up.
    KTRegistryClassTest() {
        auto scripted = std::make_unique<ui::ScriptedDialogs>();
        dialogs = scripted.get();
        previous = ui::installDialogs(std::move(scripted));
        registry.Init(true);
    }
    // Undoes the constructor in reverse: the registry is shut down while the scripted dialogs are
    // still installed, and only then do the earlier dialogs return.
    ~KTRegistryClassTest() override {
        registry.Kill();
        ui::installDialogs(std::move(previous));
    }

    // Members are built in this order and destroyed in reverse: store needs folder, and registry
    // needs store, so these three can't be reordered.
    testsupport::TempDir folder;
    std::filesystem::path store = folder / "config" / "registry.ini";
    KTRegistryClass registry{store};
    // Not an owner: the installed dialogs belong to the ui side, and this pointer is only for
    // scripting answers and reading what was shown.
    ui::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<ui::Dialogs> previous;
};

} // namespace

TEST_F(KTRegistryClassTest, RootNamesFollowTheirWords) {
    const std::pair<std::string_view, RegRoot> cases[] = {
        {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot}, {"hkey_local_machine", RegRoot::LocalMachine},
        {"Machine", RegRoot::LocalMachine},          {"HKEY_USERS", RegRoot::Users},
        {"HKEY_CURRENT_USER", RegRoot::CurrentUser}, {"", RegRoot::CurrentUser}};
    // Letter case does not matter and a part such as "Machine" is enough. A text that names no
    // root falls to CurrentUser.
    for (const auto& [text, root] : cases)
        EXPECT_EQ(KTRegistryClass::StringToHKey(text), root) << text;
}

TEST_F(KTRegistryClassTest, ValueNamesMatchWithoutCaseOrSurroundingBlanks) {
    ASSERT_TRUE(registry.PutValue("Software\\Velmora", "Mail Host", "smtp.example.org"));
    for (std::string_view asked : {"Mail Host", "MAIL HOST", "  mail host  "})
        EXPECT_EQ(registry.GetValue("Software\\Velmora", asked), "smtp.example.org") << asked;
    EXPECT_EQ(registry.GetValue("software\\VELMORA", "mail host"), "smtp.example.org"); // key paths too
    // Names are compared whole: "Mail" does not find "Mail Host", so the default comes back.
    EXPECT_EQ(registry.GetValue("Software\\Velmora", "Mail", "none"), "none");
}

TEST_F(KTRegistryClassTest, MissingKeyInQuietModeGivesTheDefaultAndRecordsTheError) {
    EXPECT_EQ(registry.Fetch(RegRoot::LocalMachine, "Software\\Nowhere", "Value", "fallback"), "fallback");
    EXPECT_EQ(registry.LastOp, "opening");
    EXPECT_EQ(registry.LastKeyName, "Software\\Nowhere");
    // The error code is kept as text. The same code 2 appears in the message of the next test.
    EXPECT_EQ(registry.LastError, "2");
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(KTRegistryClassTest, ErrorsAreShownUnlessQuiet) {
    // A second Init on the running registry turns quiet mode off. The answer is scripted before
    // the read, because the message comes up during GetValue.
    registry.Init(false);
    dialogs->answerMessage(ui::button::Ok);
    EXPECT_EQ(registry.GetValue("Software\\Nowhere", "Value"), "");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].title, "Error");
    // The message is built from the operation, the key name and the code, with a bare carriage
    // return ahead of the code.
    EXPECT_EQ(dialogs->shown()[0].text, "Error opening Software\\Nowhere:\r2");
}

TEST_F(KTRegistryClassTest, ValuesAreClippedAndCutToTheirWidths) {
    const std::string longText(600, 'x');
    ASSERT_TRUE(registry.PutValue("Software\\Velmora", "Long", longText + "   "));
    // Two separate limits apply. Of the 603 characters given, the write keeps 500, which only the
    // file itself can show; the read then hands back no more than 255 of those.
    EXPECT_EQ(runtime::IniFile(store).get("HKEY_CURRENT_USER\\Software\\Velmora", "Long").size(), 500u);
    EXPECT_EQ(registry.GetValue("Software\\Velmora", "Long"), std::string(255, 'x'));
}

TEST_F(KTRegistryClassTest, TheUnnamedValueHasAnEntryOfItsOwn) {
    ASSERT_TRUE(registry.PutValue("Software\\Velmora", "", "default text"));
    // A name of blanks is clipped to the empty name, so it reaches the same unnamed value.
    EXPECT_EQ(registry.GetValue("Software\\Velmora", " "), "default text");
    ASSERT_TRUE(registry.LoadQ(RegRoot::CurrentUser, "Software\\Velmora"));
    ASSERT_EQ(registry.ValueQ.size(), 1u);
    EXPECT_EQ(registry.ValueQ[0].ValueName, "");
}

TEST_F(KTRegistryClassTest, LoadQListsEveryValueInNameOrder) {
    registry.PutValue("Software\\Velmora", "Zone", "3");
    registry.PutValue("Software\\Velmora", "Alpha", "1");
    registry.PutValue("Software\\Velmora", "Middle", "2");
    registry.PutValue("Software\\Velmora\\Deeper", "Other", "4");
    // The queue starts with a stale entry to show that LoadQ empties it before filling. Three
    // entries are expected from four writes, since a value in the Deeper subkey is not listed with
    // its parent.
    desktop::TRegValueQ queue{{"stale", "x"}};
    ASSERT_TRUE(registry.LoadQ(queue, RegRoot::CurrentUser, "Software\\Velmora"));
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].ValueName, "Alpha");
    EXPECT_EQ(queue[1].ValueName, "Middle");
    EXPECT_EQ(queue[2].ValueName, "Zone");
    EXPECT_EQ(queue[2].Value, "3");

    // A failed load empties the queue as well, so the three entries from before must not survive
    // it.
    EXPECT_FALSE(registry.LoadQ(queue, RegRoot::CurrentUser, "Software\\Absent"));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(registry.LastOp, "opening");
}

TEST_F(KTRegistryClassTest, RemovingValuesAndKeys) {
    registry.PutValue("Software\\Velmora\\Mail", "Host", "h");
    registry.PutValue("Software\\Velmora\\Mail", "Port", "25");

    EXPECT_TRUE(registry.DeleteValue("Software\\Velmora\\Mail", "host"));
    EXPECT_EQ(registry.GetValue("Software\\Velmora\\Mail", "Host", "gone"), "gone");
    // The lower-case delete above has already removed "Host", so a second try fails at the
    // deleting step: the key still opens, as Port is left in it.
    EXPECT_FALSE(registry.DeleteValue("Software\\Velmora\\Mail", "Host"));
    EXPECT_EQ(registry.LastOp, "deleting");

    // A key that still holds keys stays.
    EXPECT_FALSE(registry.DeleteValue("Software\\Velmora"));
    EXPECT_EQ(registry.LastOp, "deleting");
    EXPECT_EQ(registry.LastError, "5");
    // The Mail key still holds Port and goes all the same: values do not keep a key from being
    // removed, subkeys do.
    EXPECT_TRUE(registry.Remove(RegRoot::CurrentUser, "Software\\Velmora\\Mail", ""));
    EXPECT_EQ(registry.GetValue("Software\\Velmora\\Mail", "Port", "gone"), "gone");
    // The read failed at opening, which shows that the key itself is gone and not just its value.
    EXPECT_EQ(registry.LastOp, "opening");

    // A key that is not there fails when it is opened, so the operation recorded is not
    // "deleting".
    EXPECT_FALSE(registry.Remove(RegRoot::CurrentUser, "Software\\Missing\\Key"));
    EXPECT_EQ(registry.LastOp, "opening");
}

TEST_F(KTRegistryClassTest, WithoutADefaultMailAccountEveryMailGetterIsEmpty) {
    EXPECT_EQ(registry.GetEmailRoot(), "");
    EXPECT_EQ(registry.GetEmailServer(), "");
    EXPECT_EQ(registry.GetEmailAddress(), "");
    EXPECT_EQ(registry.GetEmailReplyToAddress(), "");
    EXPECT_EQ(registry.GetEmailName(), "");
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(KTRegistryClassTest, TheDefaultMailAccountLeadsToItsValues) {
    // Only the first eight characters name the account.
    registry.PutValue(AccountManager, "Default Mail Account", "00000001 trailing");
    // The account key is the manager key, "\Accounts\" and the first eight characters of the
    // default account, here 00000001. The getters find nothing unless the values lie under exactly
    // this key.
    const std::string account = std::string(AccountManager) + "\\Accounts\\00000001";
    registry.PutValue(account, "SMTP Server", "mail.example.org");
    registry.PutValue(account, "SMTP Email Address", "ann@example.org");
    registry.PutValue(account, "SMTP Reply To Email Address", "reply@example.org");
    registry.PutValue(account, "SMTP Display Name", "Ann Example");

    EXPECT_EQ(registry.GetEmailRoot(), account);
    EXPECT_EQ(registry.GetEmailServer(), "mail.example.org");
    EXPECT_EQ(registry.GetEmailAddress(), "ann@example.org");
    EXPECT_EQ(registry.GetEmailReplyToAddress(), "reply@example.org");
    EXPECT_EQ(registry.GetEmailName(), "Ann Example");
}

TEST_F(KTRegistryClassTest, TheRegisteredOwnerIsTheAccountsFullName) {
    // The full name is the text before the first comma, and an ampersand in it stands for the
    // account name with a capital first letter: "& Example,,," with "ann" gives "Ann Example".
    // Nothing before the comma gives an empty name, not the account.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"Ann Example,Room 12,555-1234,,", "ann", "Ann Example"},
        {"Ann Example", "ann", "Ann Example"},
        {"& Example,,,", "ann", "Ann Example"},
        {"", "ann", ""},
        {",,,", "ann", ""}};
    for (const auto& [gecos, account, expected] : cases)
        EXPECT_EQ(KTRegistryClass::FullNameFromGecos(gecos, account), expected) << gecos;
}

TEST_F(KTRegistryClassTest, TheDefaultStoreLiesInTheUsersConfigFolder) {
    // Only the last two parts of the path are checked, as the folder above them depends on the
    // user running the test.
    const std::filesystem::path path = KTRegistryClass::DefaultStore();
    EXPECT_EQ(path.filename(), "registry.ini");
    EXPECT_EQ(path.parent_path().filename(), "velmora");
}
