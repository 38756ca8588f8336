/*
 * Starts real scripts from a temporary folder and checks what the launcher passes to them, how it
 * finds them and what it reports when they end or cannot start. A successful spawn gives a handle
 * through which status, process id and waiting go until it is released. Scripts leave what they
 * saw in files, which the tests read after waiting for the end. Tests that need a program to be
 * still running hold it at a FIFO, and later ones cover the accessibility settings of started
 * programs and the opening of documents.
 */
#include "platform/PosixProcessLauncher.h"
#include "platform/ProgramEnvironment.h"

#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::writeProgram;

namespace {

constexpr std::chrono::seconds kGuard{60}; // only a guard: every program here ends on its own

// Gives each test its own folder and launcher. The launcher's program folder is "programs" inside
// it, which exists only in tests that put something there.
class ProcessLauncherTest : public ::testing::Test {
protected:
    // Waits for the end, so that files written by the program are complete before a test reads
    // them.
    ProcessStatus finish(ProcessHandle process) { return launcher.waitFor(process, kGuard); }

    // A program that blocks until the test writes a line into its FIFO, then ends with the code.
    fs::path blockingProgram(int exitCode) {
        ::mkfifo((dir / "gate").c_str(), 0600);
        // Opening the FIFO for reading already blocks until someone opens it for writing, so the
        // script cannot run past this point early.
        return writeProgram(dir / "blocker",
                            "read line < '" + (dir / "gate").string() + "'\nexit " + std::to_string(exitCode));
    }
    // Opening for writing waits in turn until the script has opened the FIFO, so it does not
    // matter whether the script got there before this call. The function returns void because the
    // ASSERT macros leave it with a plain return.
    void openGate() {
        const int fd = ::open((dir / "gate").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "go\n", 3), 3);
        ::close(fd);
    }

    // Declared before the launcher, whose initializer already uses the folder.
    testsupport::TempDir dir;
    PosixProcessLauncher launcher{{dir / "programs", std::chrono::milliseconds(kGuard)}};
};

TEST_F(ProcessLauncherTest, ArgumentsReachTheProgramAsTheyAreWithNoShellBetween) {
    const fs::path out = dir / "args.txt";
    // Writes each argument in brackets on its own line, so an empty argument shows as "[]" and a
    // split one as two lines.
    const fs::path program =
        writeProgram(dir / "echoargs", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out.string() + "'");
    // The fourth argument would create the file "x" if a shell ever expanded it; the last check
    // looks for that file.
    const std::vector<std::string> arguments{
        program.string(), "plain", "two words", "", "a;b $(touch '" + (dir / "x").string() + "') *", "quote\"inside"};
    const SpawnResult started = launcher.spawn({arguments, {}, ProcessPriority::Normal, 1});
    ASSERT_TRUE(started.ok()) << started.error;
    const ProcessStatus status = finish(started.process);
    EXPECT_EQ(status.state, ProcessState::Exited);
    EXPECT_EQ(status.exitCode, 0u);
    EXPECT_EQ(readFile(out),
              "[plain]\n[two words]\n[]\n[a;b $(touch '" + (dir / "x").string() + "') *]\n[quote\"inside]\n");
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(ProcessLauncherTest, ProgramWritesIntoItsStartFolder) {
    fs::create_directories(dir / "work");
    const fs::path program = writeProgram(dir / "here", "pwd > here.txt");
    const SpawnResult started = launcher.spawn({{program.string()}, dir / "work", ProcessPriority::Normal, 1});
    ASSERT_TRUE(started.ok());
    finish(started.process);
    // canonical resolves symbolic links on the way to the temporary folder, as pwd reports the
    // real path. The check after it shows that the file went to the start folder and not to that
    // of the test itself.
    EXPECT_EQ(readFile(dir / "work" / "here.txt"), fs::canonical(dir / "work").string() + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "here.txt"));
}

// "./tool" does not exist seen from the test's own folder, so the start succeeds only if the path
// is taken from the start folder.
TEST_F(ProcessLauncherTest, RelativeProgramIsTakenFromTheStartFolder) {
    writeProgram(dir / "work" / "tool", "echo ran > ran.txt");
    const SpawnResult started = launcher.spawn({{"./tool"}, dir / "work", ProcessPriority::Normal, 1});
    ASSERT_TRUE(started.ok());
    finish(started.process);
    EXPECT_EQ(readFile(dir / "work" / "ran.txt"), "ran\n");
}

TEST_F(ProcessLauncherTest, ExitCodesAreReadBack) {
    struct Case {
        std::string body;
        std::uint32_t code;
    };
    // A program ended by a signal reads as 128 plus the signal number: 128 + 9 = 137 for KILL and
    // 128 + 15 = 143 for TERM. 255 is the highest code a program can give by itself.
    for (const Case& c : {Case{"exit 0", 0}, Case{"exit 7", 7}, Case{"exit 255", 255}, Case{"kill -9 $$", 137},
                          Case{"kill -TERM $$", 143}}) {
        const fs::path program = writeProgram(dir / "ends", c.body);
        const SpawnResult started = launcher.spawn({{program.string()}, {}, ProcessPriority::Normal, 1});
        ASSERT_TRUE(started.ok());
        const ProcessStatus status = finish(started.process);
        EXPECT_EQ(status.state, ProcessState::Exited) << c.body;
        EXPECT_EQ(status.exitCode, c.code) << c.body;
        EXPECT_EQ(launcher.status(started.process).exitCode, c.code) << "the code stays readable";
    }
}

TEST_F(ProcessLauncherTest, RunningProgramIsRunningUntilItEndsAndIsThenReaped) {
    const fs::path program = blockingProgram(3);
    const SpawnResult started = launcher.spawn({{program.string()}, {}, ProcessPriority::Normal, 1});
    ASSERT_TRUE(started.ok());
    // Taken while the program is held at the gate, because the check for a zombie at the end needs
    // the number.
    const int pid = launcher.processId(started.process);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(launcher.isRunning(started.process));
    // A wait of zero looks once and returns at once, and running out of time is reported as
    // Running, not as an error.
    EXPECT_EQ(launcher.waitFor(started.process, std::chrono::milliseconds(0)).state, ProcessState::Running);

    openGate();
    const ProcessStatus status = finish(started.process);
    EXPECT_EQ(status.state, ProcessState::Exited);
    EXPECT_EQ(status.exitCode, 3u);
    EXPECT_FALSE(launcher.isRunning(started.process));
    // Reaped: no zombie is left for this program to collect.
    errno = 0;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessLauncherTest, ReleasedProcessIsForgotten) {
    const fs::path program = blockingProgram(0);
    const SpawnResult started = launcher.spawn({{program.string()}, {}, ProcessPriority::Normal, 1});
    ASSERT_TRUE(started.ok());
    // Releasing drops the handle, not the program: it is still held at the gate, and openGate at
    // the end lets it finish.
    launcher.release(started.process);
    EXPECT_EQ(launcher.status(started.process).state, ProcessState::Unknown);
    EXPECT_EQ(launcher.processId(started.process), 0);
    openGate();
}

TEST_F(ProcessLauncherTest, IdlePriorityIsNiceNineteen) {
    const fs::path program = blockingProgram(0);
    const SpawnResult started = launcher.spawn({{program.string()}, {}, ProcessPriority::Idle, 1});
    ASSERT_TRUE(started.ok());
    errno = 0;
    // Read while the gate still holds the program, since an ended process has no priority to ask
    // for.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(launcher.processId(started.process))),
              PosixProcessLauncher::kIdleNice);
    openGate();
    finish(started.process);
}

TEST_F(ProcessLauncherTest, FailuresGiveTheNearestWindowsCode) {
    writeFile(dir / "notes.txt", "text");
    writeFile(dir / "noshebang", "echo never\n");
    // Executable but without a "#!" line, so the system refuses to run it, while a shell would
    // have accepted it.
    fs::permissions(dir / "noshebang", fs::perms::owner_all);
    const std::string ok = writeProgram(dir / "ok", "exit 0").string();
    struct Case {
        std::vector<std::string> arguments;
        fs::path folder;
        WindowsErrorCode error;
    };
    // A missing folder on the way to the program counts as file not found, but a plain file used
    // as a folder gives path not found. A start folder that is missing or is a file has its own
    // code, even though the program itself is fine. An empty argument list fails as file not
    // found.
    const Case cases[] = {
        {{(dir / "missing").string()}, {}, kErrorFileNotFound},
        {{"velmora-no-such-program"}, {}, kErrorFileNotFound},
        {{(dir / "nofolder" / "prog").string()}, {}, kErrorFileNotFound},
        {{(dir / "notes.txt" / "prog").string()}, {}, kErrorPathNotFound},
        {{(dir / "notes.txt").string()}, {}, kErrorBadExeFormat},
        {{(dir / "noshebang").string()}, {}, kErrorBadExeFormat}, // never handed to a shell
        {{dir.path().string()}, {}, kErrorAccessDenied},
        {{ok}, dir / "no-such-folder", kErrorDirectory},
        {{ok}, dir / "notes.txt", kErrorDirectory},
        {{}, {}, kErrorFileNotFound},
    };
    for (const Case& c : cases) {
        const SpawnResult started = launcher.spawn({c.arguments, c.folder, ProcessPriority::Normal, 1});
        EXPECT_EQ(started.error, c.error) << (c.arguments.empty() ? "(none)" : c.arguments.front());
        // Handle 0 means that nothing was started.
        EXPECT_EQ(started.process, 0u);
    }
}

// "tool" lies in all three places and shows which one wins. "instart" and "onpath" are each in one
// place, so they show that the later places are searched too.
TEST_F(ProcessLauncherTest, BareNamesAreLookedForNextToTheProgramThenInTheStartFolderThenOnPath) {
    writeProgram(dir / "bin" / "tool", "exit 0");
    writeProgram(dir / "bin" / "onpath", "exit 0");
    writeProgram(dir / "start" / "tool", "exit 0");
    writeProgram(dir / "start" / "instart", "exit 0");
    writeProgram(dir / "programs" / "tool", "exit 0");
    writeProgram(dir / "programs" / "QvFtp", "exit 0");
    writeFile(dir / "start" / "report.pdf", "%PDF");
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(dir / "bin"));

    EXPECT_EQ(launcher.findProgram("tool", dir / "start").path, dir / "programs" / "tool");
    EXPECT_EQ(launcher.findProgram("instart", dir / "start").path, dir / "start" / "instart");
    EXPECT_EQ(launcher.findProgram("onpath", dir / "start").path, dir / "bin" / "onpath");
    // A file that is found but cannot be run gives its path along with the error, so the caller
    // can tell a document from a missing name.
    const ProgramLookup document = launcher.findProgram("report.pdf", dir / "start");
    EXPECT_EQ(document.error, kErrorBadExeFormat);
    EXPECT_EQ(document.path, dir / "start" / "report.pdf");

    // Companions: next to the program only, whatever the case of the letters.
    EXPECT_EQ(launcher.findProgram("QVFTP", dir / "start", ProgramSearch::ProgramFolderOnly).path,
              dir / "programs" / "QvFtp");
    // Both names were found above in the wider search, so the failure here comes from the narrower
    // search alone.
    EXPECT_EQ(launcher.findProgram("onpath", dir / "start", ProgramSearch::ProgramFolderOnly).error,
              kErrorFileNotFound);
    EXPECT_EQ(launcher.findProgram("instart", dir / "start", ProgramSearch::ProgramFolderOnly).error,
              kErrorFileNotFound);
}

// Adds a script that reports its own environment, so the tests see what really arrives in a
// started program.
class StartEnvironmentTest : public ProcessLauncherTest {
protected:
    // What the started program sees of the accessibility settings: "always on|no bridge|bus address", "-" for a
    // variable it does not have.
    std::string seenByProgram() {
        const fs::path out = dir / "seen.txt";
        // Removes the answer of an earlier call, so it cannot be mistaken for the new one.
        fs::remove(out);
        // In "${NAME--}" the first dash means "if not set" and the second is the text to use, so a
        // variable that is set but empty prints as nothing rather than as "-".
        const fs::path program =
            writeProgram(dir / "showenv", "printf '%s|%s|%s' \"${QT_LINUX_ACCESSIBILITY_ALWAYS_ON--}\" "
                                          "\"${NO_AT_BRIDGE--}\" \"${AT_SPI_BUS_ADDRESS--}\" > '" +
                                              out.string() + "'");
        const SpawnResult started = launcher.spawn({{program.string()}, {}, ProcessPriority::Normal, 1});
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(started.ok()) << started.error;
        finish(started.process);
        return readFile(out);
    }
    // Takes away a bus address inherited from the desktop of the test run, which would otherwise
    // show up in the third column.
    testsupport::ScopedEnvironment noBus{std::string(kBusAddressVariable), std::nullopt};
};

TEST_F(StartEnvironmentTest, StartedProgramsAreToldToAnswerOnTheAccessibilityBusUnlessTheUserSaidOtherwise) {
    struct Case {
        const char* name;
        std::optional<std::string> alwaysOn; // as the user set them
        std::optional<std::string> noBridge;
        const char* seen;
    };
    // The launcher adds the Qt setting only where the user has none and has not turned the bridge
    // off. With NO_AT_BRIDGE at "1" nothing is added, while at "0" the Qt setting is still given.
    const std::vector<Case> cases{
        {"nothing set: Qt is told", std::nullopt, std::nullopt, "1|-|-"},
        {"the user's own value is kept", "0", std::nullopt, "0|-|-"},
        {"the user held programs off the bus", std::nullopt, "1", "-|1|-"},
        {"a bridge left on holds nothing off", std::nullopt, "0", "1|0|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ScopedEnvironment alwaysOn(std::string(kQtAccessibilityAlwaysOn), c.alwaysOn);
        const testsupport::ScopedEnvironment noBridge(std::string(kNoAtBridge), c.noBridge);
        EXPECT_EQ(seenByProgram(), c.seen);
    }
}

// Follows the bus through its states: busStarting makes starts wait until a deadline, busStarted
// lets them go with the address, and busGone takes the address away for later starts.
TEST_F(StartEnvironmentTest, AProgramStartedWhileOurBusComesUpIsGivenItsAddress) {
    const testsupport::ScopedEnvironment alwaysOn(std::string(kQtAccessibilityAlwaysOn), std::nullopt);
    const testsupport::ScopedEnvironment noBridge(std::string(kNoAtBridge), std::nullopt);
    // One object shared by the whole test program, so the busGone at the end keeps this bus out of
    // the tests that follow.
    ProgramEnvironment& environment = ProgramEnvironment::instance();
    environment.busStarting(std::chrono::steady_clock::now() + kGuard);
    // Runs on another thread, because the start blocks there until this thread calls busStarted.
    std::future<std::string> seen = std::async(std::launch::async, [&] { return seenByProgram(); });
    // The start is held until the bus is there.
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    // Waits until the start is really held; the deadline ends the loop if it never is.
    while (environment.startsWaiting() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(environment.startsWaiting(), 1) << "the start did not wait for the bus";
    // A wait of zero only looks: a timeout means that the other thread has not finished yet.
    EXPECT_EQ(seen.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "started before the bus was there";
    environment.busStarted("unix:path=/tmp/velmora-test-bus");
    EXPECT_EQ(seen.get(), "1|-|unix:path=/tmp/velmora-test-bus");
    // With the bus up, a later start gets the address without waiting.
    EXPECT_EQ(seenByProgram(), "1|-|unix:path=/tmp/velmora-test-bus");

    environment.busGone();
    EXPECT_EQ(seenByProgram(), "1|-|-");
    // A bus that never comes up holds a start no longer than its deadline.
    environment.busStarting(std::chrono::steady_clock::now());
    // The deadline has already passed, so the start goes ahead without an address.
    EXPECT_EQ(seenByProgram(), "1|-|-");
    environment.busGone();
}

// Puts a script named xdg-open in front on PATH, so no real opener runs and its arguments can be
// read back.
class DocumentOpenerTest : public ProcessLauncherTest {
protected:
    void SetUp() override {
        writeFile(dir / "docs" / "report.txt", "report");
        // Serves as a PATH on which there is no opener.
        fs::create_directories(dir / "empty");
    }
    void useOpener(const std::string& extra) {
        // The arguments are written before the extra lines run, so an opener that fails still
        // leaves a record of being called.
        writeProgram(dir / "bin" / "xdg-open",
                     "printf '%s\\n' \"$@\" > '" + (dir / "opened.txt").string() + "'\n" + extra);
    }
};

TEST_F(DocumentOpenerTest, DocumentGoesToTheOpenerFirstOnPath) {
    useOpener("exit 0");
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(dir / "bin"));
    const SpawnResult opened = launcher.openDocument("report.txt", dir / "docs");
    EXPECT_TRUE(opened.ok());
    // The opener gets the full path, built from the start folder and the relative name.
    EXPECT_EQ(readFile(dir / "opened.txt"), (dir / "docs" / "report.txt").string() + "\n");

    // An address is passed on unchanged and is not joined to the folder. It also stays one
    // argument: split at the blank, it would give two lines.
    EXPECT_TRUE(launcher.openDocument("https://example.org/a b", dir / "docs").ok());
    EXPECT_EQ(readFile(dir / "opened.txt"), "https://example.org/a b\n");
}

// An opener that ends with a code other than 0 and an opener that is not there both give
// kErrorNoAssociation. A missing document is noticed before the opener runs.
TEST_F(DocumentOpenerTest, OpenerFailuresAndMissingDocuments) {
    useOpener("exit 3");
    {
        const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(dir / "bin"));
        EXPECT_EQ(launcher.openDocument("report.txt", dir / "docs").error, kErrorNoAssociation);
        // The failed call above wrote this file, so it has to go before its absence can prove
        // anything.
        fs::remove(dir / "opened.txt");
        EXPECT_EQ(launcher.openDocument("missing.txt", dir / "docs").error, kErrorFileNotFound);
        // Here a missing folder gives path not found, while spawn reports file not found for a
        // program in one.
        EXPECT_EQ(launcher.openDocument("nofolder/missing.txt", dir / "docs").error, kErrorPathNotFound);
        EXPECT_FALSE(fs::exists(dir / "opened.txt")) << "the opener is not asked about a missing document";
    }
    const testsupport::ScopedEnvironment path("PATH", (dir / "empty").string());
    EXPECT_EQ(launcher.openDocument("report.txt", dir / "docs").error, kErrorNoAssociation);
}

// The part before the colon decides. One letter is a drive, so "C:" is not an address, and neither
// a leading digit nor a slash before the colon is accepted. A plus sign is allowed, as in
// "svn+ssh", and "//" is not needed, as "mailto:" shows.
TEST(ProcessLauncherAddress, AddressesAreToldFromFileNames) {
    EXPECT_TRUE(IsAddress("https://example.org"));
    EXPECT_TRUE(IsAddress("mailto:someone@example.org"));
    EXPECT_TRUE(IsAddress("svn+ssh://host/x"));
    EXPECT_FALSE(IsAddress("C:\\Tools\\x.exe"));
    EXPECT_FALSE(IsAddress("/home/me/a:b"));
    EXPECT_FALSE(IsAddress("report.txt"));
    EXPECT_FALSE(IsAddress("1x:y"));
}

} // namespace
