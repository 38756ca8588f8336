/*
 * Tests the helper programs started for transfers, messages, closing programs and backup: how
 * their names are recognised, how their command lines are built, and how a transfer step of a
 * script turns into a Start Program step. One test starts small shell scripts through the POSIX
 * launcher in temporary folders, while the others work on text and records. The command built for
 * a transfer carries the password as its last argument, so the last test checks the form of the
 * command that goes to the log.
 */
#include "scripting/CompanionPrograms.h"
#include "scripting/CommandLine.h"

#include "platform/PosixProcessLauncher.h"
#include "runtime/FixedText.h"
#include "scripting/ProgramStarter.h"
#include "support/CurrentFolder.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

using namespace engine;

namespace {

TEST(CompanionProgramsTest, CompanionsAreKnownByNameWithOrWithoutExe) {
    for (const char* name : {"QVMsg.EXE", "qvmsg", "QVNT.EXE", "QVFTP", "qvftp.exe", "HTTPGET", "QVCHAIN",
                             "QVChain2.exe", "QV_DBASE.EXE", "KZBBACK.EXE", "KillProc", "KILLPROC.EXE"})
        EXPECT_TRUE(IsCompanionProgram(name)) << name;
    // The whole name must match: a longer or shorter name does not count, nor does one with a
    // folder in front.
    for (const char* name : {"QVFTPX", "notepad.exe", "qv", "/usr/bin/QVFTP", "HTTP", ""})
        EXPECT_FALSE(IsCompanionProgram(name)) << name;
    // The name as given comes first, then the name without its extension. A name without one gives
    // a single entry.
    EXPECT_EQ(CompanionFileNames("QVMsg.EXE"), (std::vector<std::string>{"QVMsg.EXE", "QVMsg"}));
    EXPECT_EQ(CompanionFileNames("QVFTP"), std::vector<std::string>{"QVFTP"});
}

TEST(CompanionProgramsTest, CommandLines) {
    EXPECT_EQ(FtpTransferCommand(true, "/home/me/report one.pdf", "reports", "ftp.example.org", "me", "pa ss"),
              "QVFTP U \"/home/me/report one.pdf\" reports ftp.example.org me \"pa ss\"");
    // The empty user becomes a pair of quotes, which keeps the password in its place as the sixth
    // argument.
    EXPECT_EQ(FtpTransferCommand(false, "in/x.csv", "x.csv", "h", "", "p"), "QVFTP D \"in/x.csv\" x.csv h \"\" p");
    EXPECT_EQ(HttpDownloadCommand("https://example.org/a.zip", "a.zip"),
              "HTTPGET \"https://example.org/a.zip\" a.zip /AUTO");
    EXPECT_EQ(MessageViewerCommand(42), "QVMsg.EXE ID=42");
    // Unlike the values of a transfer, the title goes in without quotes, blanks and all.
    EXPECT_EQ(KillProcCommand("Untitled - Editor"), "KillProc Untitled - Editor");
    EXPECT_EQ(BackupCommand(), "KZBBACK.EXE QV97.TPS");
    EXPECT_EQ(DatabaseToolCommand(), "QV_DBASE.EXE");
}

// The commands of File > Backup/Restore and File > Support Tools > File Manager, started as the frame starts them,
// find a program given as the README says: an executable in the program's own folder, named with or without ".EXE"
// in any case; it runs in the data folder with the command's arguments. Without it the start fails as "not found".
TEST(CompanionProgramsTest, AMenuItemsCompanionIsFoundWhereTheReadmeSays) {
    // Two separate folders show that the program is found through programFolder while it runs in
    // the current folder.
    testsupport::TempDir programs, data;
    testsupport::CurrentFolder here(data.path());
    platform::PosixProcessLauncher::Options options;
    options.programFolder = programs.path();
    platform::PosixProcessLauncher launcher(options);
    ProgramStarter starter(launcher);
    const std::string readme = testsupport::readFile(VELMORA_SOURCE_DIR "/README.md");
    // If the heading is missing, find gives npos and substr would throw. Taking the smaller of the
    // two leaves an empty text, and the check for the command fails with its message instead.
    const std::string limits = readme.substr(std::min(readme.size(), readme.find("## Limits")));

    const std::pair<std::string, std::string> items[] = {{BackupCommand(), "kzbback"},
                                                         {DatabaseToolCommand(), "QV_DBASE.EXE"}};
    for (const auto& [command, given] : items) {
        SCOPED_TRACE(command);
        EXPECT_NE(limits.find("`" + command), std::string::npos) << "the README names the command";
        // Has to come before writeProgram, while the folder holds no such program yet.
        EXPECT_EQ(starter.RunWithoutWaiting(command), platform::kErrorFileNotFound);
        const std::filesystem::path program =
            testsupport::writeProgram(programs / given, "echo \"$(pwd)|$*\" >> started.txt");
        const StartResult started = starter.CreateProcess(command, {}, platform::ProcessPriority::Normal, 1);
        ASSERT_TRUE(started.ok()) << started.error;
        // The script must have ended before its file is removed and started.txt is read. The limit
        // of 30 seconds keeps a hanging program from blocking the test run.
        EXPECT_EQ(launcher.waitFor(started.process, std::chrono::seconds(30)).state, platform::ProcessState::Exited);
        launcher.release(started.process);
        std::filesystem::remove(program);
    }
    // Both scripts append to one file, so the lines stand in the order of items. Nothing follows
    // the bar in the second, as that command has no arguments.
    EXPECT_EQ(testsupport::readFile(data / "started.txt"),
              data.path().string() + "|QV97.TPS\n" + data.path().string() + "|\n");
}

data::SCRIPTING transferStep(const char* kind) {
    data::SCRIPTING step{};
    runtime::setText(step.Action, "File Actions");
    runtime::setText(step.DDEType, kind);
    runtime::setText(step.Command, "local file.txt");
    runtime::setText(step.Path, "remote.txt");
    runtime::setText(step.DDEApplicationName, "ftp.example.org");
    // One field holds two values, the user from offset 0 and the password from offset 128, so it
    // is filled with blanks first to pad both.
    std::memset(step.DDEApplicationTopic, ' ', sizeof step.DDEApplicationTopic);
    std::memcpy(step.DDEApplicationTopic, "me", 2);
    std::memcpy(step.DDEApplicationTopic + 128, "s3cret", 6);
    step.TimeElapsed = 5;
    return step;
}

TEST(CompanionProgramsTest, TransferStepsBecomeStartProgramSteps) {
    struct Case {
        const char* kind;
        const char* command;
        const char* options;
    };
    const Case cases[] = {
        {"FTP Upload", "QVFTP U \"local file.txt\" remote.txt ftp.example.org me s3cret", "12111"},
        {"FTP Download", "QVFTP D \"local file.txt\" remote.txt ftp.example.org me s3cret", "1211"},
        {"HTTP Download", "HTTPGET \"local file.txt\" remote.txt /AUTO", "1211"},
    };
    for (const Case& c : cases) {
        data::SCRIPTING step = transferStep(c.kind);
        ASSERT_TRUE(ConvertTransferStep(step)) << c.kind;
        EXPECT_EQ(runtime::text(step.Action), "Start Program");
        EXPECT_EQ(runtime::text(step.Command), c.command);
        // The host has moved into Command, and its field now carries the option characters of the
        // Start Program step.
        EXPECT_EQ(runtime::text(step.DDEApplicationName), c.options);
        // The user and password are now part of Command, so the field that held them must be
        // blank.
        EXPECT_EQ(runtime::text(step.DDEApplicationTopic), "");
        const std::int32_t waitLimit = step.TimeElapsed; // a packed field is read by value
        EXPECT_EQ(waitLimit, 360000);
    }
    data::SCRIPTING copy = transferStep("Copy");
    const data::SCRIPTING before = copy;
    EXPECT_FALSE(ConvertTransferStep(copy));
    // Compares the whole record, so a refused step must be left unchanged in every byte.
    EXPECT_EQ(std::memcmp(&copy, &before, sizeof copy), 0);
    // The kind alone is not enough: under another action an FTP Upload is refused as well.
    data::SCRIPTING other = transferStep("FTP Upload");
    runtime::setText(other.Action, "Start Program");
    EXPECT_FALSE(ConvertTransferStep(other));
}

TEST(CompanionProgramsTest, TheLogNeverShowsATransferPassword) {
    // This password holds a blank and a quote, so the mask has to cover more than one word.
    const std::string command = FtpTransferCommand(true, "a b.txt", "b.txt", "host", "me", "top \"secret");
    const std::string shown = CommandForLog(command);
    EXPECT_EQ(shown.find("secret"), std::string::npos);
    EXPECT_EQ(shown, "QVFTP U \"a b.txt\" b.txt host me ********");
    // The last argument is masked for this spelling of the name too. HTTPGET carries no password,
    // and a foreign program keeps its six arguments.
    EXPECT_EQ(CommandForLog("qvftp.exe D x y h u pw"), "qvftp.exe D x y h u ********");
    EXPECT_EQ(CommandForLog("HTTPGET x y /AUTO"), "HTTPGET x y /AUTO");
    EXPECT_EQ(CommandForLog("notepad a b c d e f"), "notepad a b c d e f");
}

} // namespace
