/*
 * Runs LoadSettings over temporary folders holding a real configuration file and INI files, with a
 * fixed mail account and login name. A test stores rows or INI values, calls load(), which starts
 * from fresh settings each time, and compares the outcome. What one load leaves for the next
 * passes through the files, and rows() reads the configuration file on its own to show what was
 * stored. Two tests without the fixture cover the command line and the reading of numbers.
 */
#include "app/LoadSettings.h"

#include "common/PasswordHash.h"
#include "data/QvRecords.h"

#include "runtime/Date.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace engine;
using testsupport::TempDir;

namespace {

// Every answer is empty until a test fills the field, so by default the account adds nothing to
// the mail settings.
class FixedRegistry : public MailAccountRegistry {
public:
    std::string server, address, replyTo, owner;
    std::string GetEmailServer() override { return server; }
    std::string GetEmailAddress() override { return address; }
    std::string GetEmailReplyToAddress() override { return replyTo; }
    std::string GetRegUserName() override { return owner; }
};

class LoadSettingsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the store exists before its file does; the
    // file is created here, empty, ahead of any load. EXPECT is used because GoogleTest's ASSERT
    // macros cannot be used in a constructor.
    LoadSettingsTest() {
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName(configurationName());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
    }

    std::string configurationName() const {
        // Alone, data is the folder member; before :: the compiler looks only for namespaces and
        // types, so data:: still means the namespace.
        return (data / std::string(data::CONFIGURATION::Declaration.physicalName)).string();
    }
    // Both callbacks refer to the fixture, so a test may change networkUser at any time before the
    // load, and each user name handed over for saving is collected in savedUsers.
    SettingsSources sources(CommandLineOptions commandLine = {}) {
        return {store, registry, std::move(commandLine),
                [this](std::string_view user) { savedUsers.emplace_back(user); }, [this] { return networkUser; }};
    }
    // The settings are new on each call, so nothing held in memory from an earlier load can hide a
    // value that was not read. A test that needs earlier values to survive calls LoadSettings
    // itself.
    ProgramSettings load(CommandLineOptions commandLine = {}) {
        ProgramSettings settings;
        SettingsSources from = sources(std::move(commandLine));
        LoadSettings(settings, from);
        return settings;
    }
    // Reads through a handle and record of its own, so it shows what is in the file and not what
    // the store may hold. Two rows with the same DataType would show as one, the later replacing
    // the earlier.
    std::map<std::string, std::string> rows() {
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName(configurationName());
        std::map<std::string, std::string> out;
        EXPECT_EQ(file->open(), runtime::ErrorCode::NoError);
        // Positions the file at the start of the key; each next() then overwrites the record,
        // which is why the texts are copied into the map. Any error ends the loop, the end of the
        // file included.
        file->set(data::CONFIGURATION::KeyDataType);
        while (file->next() == runtime::ErrorCode::NoError)
            out[std::string(runtime::text(record.DataType))] = runtime::text(record.DataValue);
        return out;
    }

    TempDir data;       // the data folder
    TempDir program;    // the program's folder, with qv98.INI
    TempDir userConfig; // where the system INI file lives
    ui::ScriptedDialogs dialogs;
    // Built from the three folders and the dialogs, so these must stay declared above it.
    ConfigurationStore store{data.path(), dialogs, program.path(), userConfig / "win.ini"};
    FixedRegistry registry;
    // No value means that the login name cannot be told.
    std::optional<std::string> networkUser = "anne";
    std::vector<std::string> savedUsers;
};

TEST_F(LoadSettingsTest, AnEmptyDataFolderGivesTheDefaults) {
    const ProgramSettings s = load();
    EXPECT_FALSE(s.SysLock);
    EXPECT_EQ(s.SysPwd, "");
    EXPECT_FALSE(s.LogExitCodes);
    EXPECT_EQ(s.SkipIfDaysPassed, 0);
    EXPECT_EQ(s.HistoryExpires, 0);
    EXPECT_FALSE(s.RemoveUncompleted);
    EXPECT_TRUE(s.StartUpSchedule);
    EXPECT_FALSE(s.StartUpTodo);
    EXPECT_FALSE(s.StartupClipboardSaver);
    EXPECT_FALSE(s.StartupContacts);
    EXPECT_TRUE(s.StartUpActive);
    EXPECT_FALSE(s.NewProc16);
    EXPECT_FALSE(s.ActiveOnly);
    EXPECT_FALSE(s.MinimizeOnCloseRequest);
    EXPECT_FALSE(s.StartUpMinimized);
    EXPECT_FALSE(s.FullSchedule);
    EXPECT_FALSE(s.HideToolbar);
    EXPECT_FALSE(s.NoTray);
    EXPECT_FALSE(s.ReportIncludeFutureOccurances);
    EXPECT_FALSE(s.MonitorClipboard);
    EXPECT_EQ(s.MaxClipboardEntries, 50);
    EXPECT_TRUE(s.UseExternalMessage);
    EXPECT_FALSE(s.UseModalMessage);
    EXPECT_EQ(s.RepeatAlarmInterval, 0);
    EXPECT_EQ(s.SnoozeInterval, 0);
    EXPECT_EQ(s.MaxAlarmTime, 0);
    EXPECT_FALSE(s.UseLog);
    EXPECT_FALSE(s.ExcludeHiddenWindows);
    EXPECT_FALSE(s.SaveScripts);
    EXPECT_FALSE(s.TranslateFilenames);
    EXPECT_FALSE(s.MaximizeOnRun);
    // The delay of 10 and the burst size of 7 are given although no row is written for them, as
    // the list of rows below shows.
    EXPECT_EQ(s.GlobalDelay, 10);
    EXPECT_EQ(s.BurstSize, 7);
    EXPECT_EQ(s.DateFormat, "d3");
    EXPECT_FALSE(s.UseWinMessage);
    EXPECT_EQ(s.Email.Sender, "");
    EXPECT_EQ(s.Email.SenderName, "");
    EXPECT_EQ(s.Email.Host, "");
    EXPECT_EQ(s.Email.Organization, "");
    EXPECT_EQ(s.News.Sender, "");
    EXPECT_EQ(s.News.SenderName, "");
    EXPECT_EQ(s.News.Host, "");
    EXPECT_EQ(s.News.Organization, "");
    EXPECT_EQ(s.AutoClipboardMode, "Normal");
    EXPECT_TRUE(s.CMOnTop);
    EXPECT_FALSE(s.UseExternalClipboardManager);
    EXPECT_EQ(s.MaxLogSize, 0);
    EXPECT_FALSE(s.AltFmt);
    EXPECT_FALSE(s.MultiUser);
    EXPECT_EQ(s.UserID, "");
    EXPECT_EQ(s.UserName, "");
    // With no user on the command line the login name is taken, and the same name is handed over
    // for saving.
    EXPECT_EQ(s.User, "anne");
    EXPECT_EQ(s.DebugMode, 0);
    // Only the options with a default of their own are kept as rows.
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"AltFmt", "0"},
                                                          {"CM:Mode", "Normal"},
                                                          {"CM:OnTop", "1"},
                                                          {"CM:UseEx", "0"},
                                                          {"DateFormat", "d3"},
                                                          {"LogExitCodes", "0"},
                                                          {"MaxClipboardEntries", "50"},
                                                          {"MaxLogSize", "0"},
                                                          {"SysLock", "0"},
                                                          {"UseQVMsg", "1"}}));
    EXPECT_EQ(savedUsers, std::vector<std::string>{"anne"});
    EXPECT_TRUE(dialogs.shown().empty());
}

// Most options here come from the program's INI file, but DateFormat comes from win.ini. A value
// found there is copied into a row, and from then on the row decides.
TEST_F(LoadSettingsTest, IniValuesAreCopiedIntoRowsOnce) {
    runtime::IniFile ini(program / "qv98.INI");
    ini.put("Settings", "NoTray", "1");
    ini.put("Settings", "HideToolbar", "");
    ini.put("Settings", "Host", "smtp.ini.example");
    runtime::IniFile(userConfig / "win.ini").put("Settings", "DateFormat", "d17");
    runtime::IniFile(userConfig / "win.ini").put("Settings", "NoTray", "0"); // not this option's file
    ProgramSettings s = load();
    EXPECT_TRUE(s.NoTray);
    EXPECT_FALSE(s.HideToolbar);
    EXPECT_EQ(s.Email.Host, "smtp.ini.example");
    EXPECT_EQ(s.DateFormat, "d17");
    const std::map<std::string, std::string> stored = rows();
    EXPECT_EQ(stored.at("NoTray"), "1");
    EXPECT_EQ(stored.at("Host"), "smtp.ini.example");
    EXPECT_EQ(stored.at("DateFormat"), "d17");
    // An empty INI value counts as no value: the option takes its default and no row is made.
    EXPECT_EQ(stored.count("HideToolbar"), 0u);
    // From now on the rows answer.
    ini.put("Settings", "NoTray", "0");
    // The INI file now says 0, but the row written by the first load still says 1.
    s = load();
    EXPECT_TRUE(s.NoTray);
}

// Covers switches and numbers, including texts that do read as numbers but lie outside what an
// option accepts.
TEST_F(LoadSettingsTest, StoredTextsThatAreNotNumbersTakeTheDefault) {
    struct Case {
        std::string_view key;
        const char* stored;
        // Switches and numbers alike are widened to one integer type, so a single comparison
        // serves the whole table.
        std::function<std::int64_t(const ProgramSettings&)> read;
        std::int64_t expected;
    };
    // An unreadable text gives the default, but a number out of range is treated option by option.
    // A burst size of 300 and a delay of 3 fall back to 7 and 10, while 99999999999 days of
    // history is cut to 2147483647. "1,000" reads as 1000, "2.9" loses its fraction, and any
    // number but zero turns a switch on. StartUpSchedule is stored the other way round, so "1"
    // turns it off and "0" turns it on.
    const Case cases[] = {
        {setting::UseExternalMessage, "abc", [](auto& s) { return s.UseExternalMessage; }, 1},
        {setting::UseExternalMessage, "", [](auto& s) { return s.UseExternalMessage; }, 1},
        {setting::UseExternalMessage, "0", [](auto& s) { return s.UseExternalMessage; }, 0},
        {setting::UseExternalMessage, " 0.0 ", [](auto& s) { return s.UseExternalMessage; }, 0},
        {setting::CMOnTop, "yes", [](auto& s) { return s.CMOnTop; }, 1},
        {setting::NoTray, "2", [](auto& s) { return s.NoTray; }, 1},
        {setting::NoTray, "on", [](auto& s) { return s.NoTray; }, 0},
        {setting::BurstSize, "x", [](auto& s) { return s.BurstSize; }, 7},
        {setting::BurstSize, "300", [](auto& s) { return s.BurstSize; }, 7},
        {setting::BurstSize, "12", [](auto& s) { return s.BurstSize; }, 12},
        {setting::ScriptingDelay, "fast", [](auto& s) { return s.GlobalDelay; }, 10},
        {setting::ScriptingDelay, "3", [](auto& s) { return s.GlobalDelay; }, 10},
        {setting::ScriptingDelay, "25", [](auto& s) { return s.GlobalDelay; }, 25},
        {setting::MaxLogSize, "1,000", [](auto& s) { return s.MaxLogSize; }, 1000},
        {setting::MaxLogSize, "big", [](auto& s) { return s.MaxLogSize; }, 0},
        {setting::SkipIfDaysPassed, "2.9", [](auto& s) { return s.SkipIfDaysPassed; }, 2},
        {setting::HistoryExpires, "99999999999", [](auto& s) { return s.HistoryExpires; }, 2147483647},
        {setting::StartUpSchedule, "1", [](auto& s) { return s.StartUpSchedule; }, 0},
        {setting::StartUpSchedule, "0", [](auto& s) { return s.StartUpSchedule; }, 1},
        {setting::StartUpSchedule, "never", [](auto& s) { return s.StartUpSchedule; }, 1},
    };
    for (const Case& c : cases) {
        // Rows from earlier cases stay in the file. That does no harm, because each case reads
        // only the option it has just stored, and a repeated key replaces its value.
        store.PutConfiguration(c.key, c.stored);
        EXPECT_EQ(c.read(load()), c.expected) << c.key << " = \"" << c.stored << '"';
    }
}

// The widths are 6, 20 and 10 characters.
TEST_F(LoadSettingsTest, TextOptionsAreCutToTheirWidths) {
    store.PutConfiguration(setting::DateFormat, "d17extra");
    store.PutConfiguration(setting::EmailOrganization, std::string(30, 'o'));
    store.PutConfiguration(setting::AutoClipboardMode, "Automatic mode");
    const ProgramSettings s = load();
    EXPECT_EQ(s.DateFormat, "d17ext");
    EXPECT_EQ(s.Email.Organization, std::string(20, 'o'));
    // The cut falls just after the blank, and that blank is kept.
    EXPECT_EQ(s.AutoClipboardMode, "Automatic ");
}

// The row is stored inverted: "0" means active and "1" inactive. The switch can only turn activity
// off; without it the row decides.
TEST_F(LoadSettingsTest, TheInactiveSwitchWinsOverWhatIsStored) {
    store.PutConfiguration(setting::StartUpActive, "0");
    EXPECT_TRUE(load().StartUpActive);
    EXPECT_FALSE(load({"", true}).StartUpActive);
    store.PutConfiguration(setting::StartUpActive, "1");
    EXPECT_FALSE(load().StartUpActive);
}

TEST_F(LoadSettingsTest, TheUserIdentity) {
    // One user: UserID from its option, no user name, GLO:User the login name or the command line's.
    store.PutConfiguration(setting::UserID, "desk-7");
    // The two values are the user from the command line and the inactive switch.
    ProgramSettings s = load({"bob", false});
    EXPECT_EQ(s.UserID, "desk-7");
    EXPECT_EQ(s.UserName, "");
    EXPECT_EQ(s.User, "bob");
    EXPECT_EQ(savedUsers.back(), "bob");
    // Several users: UserID and the user name are the login name; User= changes GLO:User only.
    store.PutConfiguration(setting::MultiUser, "1");
    // The row with "desk-7" is still there, but with several users the login name takes its place.
    s = load({"bob", false});
    EXPECT_EQ(s.UserID, "anne");
    EXPECT_EQ(s.UserName, "anne");
    EXPECT_EQ(s.User, "bob");
    // When the login name cannot be told, UserID keeps what it held.
    networkUser.reset();
    // LoadSettings is called directly on the settings of the previous load, since load() would
    // start from an empty UserID and could not show that the old one is kept. With neither a
    // command-line user nor a login name, User becomes empty.
    SettingsSources from = sources();
    LoadSettings(s, from);
    EXPECT_EQ(s.UserID, "anne");
    EXPECT_EQ(s.User, "");
}

// The stored host wins over the account's server, while the empty sender and sender name are
// filled from the account. The news sender ends up with the same reply-to address.
TEST_F(LoadSettingsTest, EmptyMailSettingsComeFromTheMailAccount) {
    registry.server = "smtp.account.example";
    registry.replyTo = "reply@example";
    registry.owner = "Anne Example";
    store.PutConfiguration(setting::EmailHost, "smtp.row.example");
    const ProgramSettings s = load();
    EXPECT_EQ(s.Email.Host, "smtp.row.example");
    EXPECT_EQ(s.Email.Sender, "reply@example");
    EXPECT_EQ(s.Email.SenderName, "Anne Example");
    EXPECT_EQ(s.News.Sender, "reply@example");
}

TEST_F(LoadSettingsTest, DebugModeComesFromTheProgramIniFile) {
    // Other tests write this file as qv98.INI, and the value is found under either spelling.
    runtime::IniFile(program / "QV98.ini").put("Debug", "Debug", "2");
    EXPECT_EQ(load().DebugMode, 2);
    // Unlike the options copied from INI files, this one leaves no row, so the INI file is asked
    // each time.
    EXPECT_EQ(rows().count("Debug"), 0u);
}

// A folder from an older version keeps the lock password as typed: the start replaces it by its hash, and the log
// hides the password in any letter case.
TEST_F(LoadSettingsTest, ALockPasswordKeptAsTypedIsHashedAndNeverReachesTheLog) {
    store.PutConfiguration(setting::SysPwd, "s3cret");
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 0)};
    // The log is given neither the settings nor the password, and by the time it writes, the row
    // holds only the hash.
    EventLog log{data.path(), clock, {[] { return true; }, [] { return "d3"; }}};
    const ProgramSettings s = load();
    EXPECT_TRUE(IsPasswordHash(s.SysPwd)) << s.SysPwd;
    // The row itself must be replaced, not just the value in memory, or the typed password would
    // stay in the data folder.
    EXPECT_EQ(rows()["SysPwd"], s.SysPwd);
    // Letter case does not matter when the password is compared, but its length does: the first
    // five letters alone are refused.
    EXPECT_TRUE(LockPasswordMatches("S3CRET", s.SysPwd));
    EXPECT_FALSE(LockPasswordMatches("s3cre", s.SysPwd));
    // Hashing the stored hash again at the next start would leave a value that the password no
    // longer matches.
    EXPECT_EQ(load().SysPwd, s.SysPwd) << "a hash stays as it is";
    log.WriteLog("typed s3cret, then S3Cret and S3CRET at the prompt", "Lock Error");
    std::ifstream in(data / "QV98Evnt.LOG");
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // Raising the whole log to capitals lets one search cover every spelling.
    EXPECT_EQ(runtime::upper(written).find("S3CRET"), std::string::npos) << written;
    // Each spelling becomes five asterisks although the password has six characters, so the mask
    // does not tell its length.
    EXPECT_NE(written.find("typed *****, then ***** and ***** at"), std::string::npos) << written;
}

TEST(CommandLineOptionsTest, UserAndTheInactiveSwitch) {
    // The option's name is accepted in small letters, and an argument of another kind, such as
    // PATH=, is passed over.
    const std::vector<std::string> args = {"qv", "PATH=/srv/data", "user=bob", "/i"};
    const CommandLineOptions options = ReadCommandLineOptions(args);
    EXPECT_EQ(options.User, "bob");
    EXPECT_TRUE(options.Inactive);
    // Neither argument may match by its beginning alone: /Install is not /i, and Username= is not
    // User=.
    const std::vector<std::string> none = {"qv", "/Install", "Username=x"};
    const CommandLineOptions plain = ReadCommandLineOptions(none);
    EXPECT_EQ(plain.User, "");
    EXPECT_FALSE(plain.Inactive);
}

TEST_F(LoadSettingsTest, TheOptionsReachTheProgramWideVariables) {
    store.PutConfiguration(setting::LogEvents, "1");
    store.PutConfiguration(setting::DateFormat, "d17");
    store.PutConfiguration(setting::EmailHost, "smtp.example");
    store.PutConfiguration(setting::StartUpActive, "1");
    runtime::IniFile(program / "qv98.INI").put("Debug", "Debug", "1");
    data::QvGlobals globals;
    ProgramSettings s;
    SettingsSources from = sources({"bob", false});
    // The variables are filled through this pointer, which the fixture's helper does not set;
    // globals must therefore outlive the call.
    from.globals = &globals;
    LoadSettings(s, from);
    EXPECT_EQ(globals.GLO.UseLog, 1);
    EXPECT_EQ(runtime::text(globals.GLO.DateFormat), "d17");
    EXPECT_EQ(runtime::text(globals.Email.Host), "smtp.example");
    EXPECT_EQ(runtime::text(globals.GLO.AutoClipboardMode), "Normal");
    EXPECT_EQ(globals.GLO.CMOnTop, 1);
    // The stored "1" means inactive, so the variable holds 0; the schedule below has no row and
    // takes its default, on.
    EXPECT_EQ(globals.StartUpActive, 0);
    EXPECT_EQ(globals.StartUpSchedule, 1);
    EXPECT_EQ(globals.UseExternalMessage, 1);
    EXPECT_EQ(globals.GlobalDelay, 10);
    EXPECT_EQ(globals.BurstSize, 7);
    EXPECT_EQ(globals.DebugMode, 1);
    EXPECT_EQ(runtime::text(globals.GLO.User), "bob");
}

// Blanks around a number and a leading sign are accepted, and "000" and "+0" are real zeros that
// do not call for the default. Exponents are not read, so "1e3" gives its default of 7. A lone "-"
// with an empty default gives 0.
TEST(SettingNumberTest, PlainNumbersOrTheDefault) {
    const std::tuple<const char*, const char*, double> cases[] = {
        {"12", "", 12},  {" -3.5 ", "", -3.5}, {"0", "1", 0}, {"000", "1", 0}, {"", "1", 1},
        {"abc", "1", 1}, {"1e3", "7", 7},      {"-", "", 0},  {"+0", "4", 0},  {".", "4", 4},
    };
    for (const auto& [stored, defaultValue, expected] : cases)
        EXPECT_EQ(SettingNumber(stored, defaultValue), expected) << '"' << stored << '"';
}

} // namespace
