// The user lock in the real program on a real X server, driven only by keys from outside: the lock set through
// Options guards the task import (Cancel adds nothing, the right password imports), and a folder from an older
// version that kept the lock password as typed still opens with it, and keeps it nowhere afterwards.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "common/PasswordHash.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view Password = "PwLock7731";

class QvLockX11Test : public e2etest::QvX11Test {
protected:
    void type(const std::string& text) { xdotool({"type", "--delay", "40", text}); }

    bool gone(std::string_view title) {
        return watch->until([&] { return shown(title) == 0; });
    }
    void stop() {
        qv->signal(SIGTERM);
        EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    }
    static mode_t modeOf(const std::filesystem::path& path) {
        struct stat found {};
        return ::stat(path.c_str(), &found) == 0 ? found.st_mode & 0777 : 0;
    }
    // The files of the folder (and below it) whose bytes hold the text in any letter case.
    static std::vector<std::string> filesHolding(const std::filesystem::path& folder, std::string_view text) {
        std::vector<std::string> found;
        const std::string wanted = runtime::upper(text);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            std::string all = bytes.str();
            for (char& c : all)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            if (all.find(wanted) != std::string::npos)
                found.push_back(entry.path().string());
        }
        return found;
    }

    std::unique_ptr<testsupport::ChildProcess> qv;
};

TEST_F(QvLockX11Test, TheLockSetInTheOptionsGuardsTheTaskImport) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    std::ofstream(folder / "tasks.csv") << "\"SCH:TaskType\",\"SCH:Category\",\"SCH:Description\",\"SCH:Command\"\r\n"
                                           "\"Run Program\",\"General\",\"First\",\"/bin/true\"\r\n"
                                           "\"Display Message\",\"General\",\"Second, with a comma\",\"\"\r\n"
                                           "\"None\",\"General\",\"Third \"\"quoted\"\"\",\"\"\r\n";
    qv = startQv(folder);
    ASSERT_NE(frame, 0u);

    // File > Setup > Options, Security: the lock with its password.
    ASSERT_TRUE(keys(frame, {"alt+f", "s", "o"}));
    const platform::WindowId options = opened("Options");
    ASSERT_NE(options, 0u) << "no Options window";
    // The last tab; its first control is the check box, the entries follow it once it is ticked.
    ASSERT_TRUE(keys(options, {"ctrl+shift+Tab", "Tab", "shift+Tab", "space", "Tab"}));
    type(std::string(Password));
    ASSERT_TRUE(keys(options, {"Tab"}));
    type(std::string(Password));
    ASSERT_TRUE(keys(options, {"alt+o"}));
    ASSERT_TRUE(gone("Options")) << "the Options window stayed open";
    EXPECT_EQ(e2etest::setting(folder.path(), "SysLock"), "1");
    const std::string kept = e2etest::setting(folder.path(), "SysPwd");
    EXPECT_TRUE(engine::LockPasswordMatches(Password, kept)) << "kept: " << kept;

    // File > Import > Schedule asks the password; Cancel adds nothing and opens no file.
    ASSERT_TRUE(keys(frame, {"alt+f", "i", "s"}));
    platform::WindowId prompt = opened("Password Required");
    ASSERT_NE(prompt, 0u) << "the import asked no password";
    ASSERT_TRUE(keys(prompt, {"Escape"}));
    ASSERT_TRUE(gone("Password Required"));
    EXPECT_FALSE(watch->until([&] { return shown("Import File") != 0; }, std::chrono::seconds(2)));
    EXPECT_TRUE(e2etest::taskRows(folder).empty());

    // The right password, in another case: the file is chosen, its columns assigned by their names, imported.
    ASSERT_TRUE(keys(frame, {"alt+f", "i", "s"}));
    prompt = opened("Password Required");
    ASSERT_NE(prompt, 0u);
    type("pwlock7731");
    ASSERT_TRUE(keys(prompt, {"Return"}));
    const platform::WindowId chooser = opened("Import File");
    ASSERT_NE(chooser, 0u) << "no file dialog after the right password";
    type((folder / "tasks.csv").string());
    ASSERT_TRUE(keys(chooser, {"Return"}));
    const platform::WindowId assign = opened("Assign fields for Import");
    ASSERT_NE(assign, 0u) << "no assign window";
    ASSERT_TRUE(keys(assign, {"alt+o"}));
    EXPECT_TRUE(folder.waitFor([&] { return e2etest::taskRows(folder).size() == 3; }, std::chrono::seconds(30)));
    stop();
    std::vector<std::string> descriptions;
    for (const data::SCHEDULE& task : e2etest::taskRows(folder))
        descriptions.emplace_back(runtime::text(task.Description));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"First", "Second, with a comma", "Third \"quoted\""}));
    EXPECT_TRUE(filesHolding(folder.path(), Password).empty());
}

TEST_F(QvLockX11Test, ALockPasswordKeptAsTypedStillOpensAndIsKeptNowhereAfterwards) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    e2etest::putSetting(folder, "SysLock", "1");
    e2etest::putSetting(folder, "SysPwd", Password);
    ASSERT_EQ(filesHolding(folder.path(), Password).size(), 1u) << "the old folder keeps it as typed";

    qv = startQv(folder);
    ASSERT_NE(frame, 0u);
    // File > Setup > Options asks the password: the one typed years ago opens the lock.
    ASSERT_TRUE(keys(frame, {"alt+f", "s", "o"}));
    const platform::WindowId prompt = opened("Password Required");
    ASSERT_NE(prompt, 0u);
    type("pwLOCK7731");
    ASSERT_TRUE(keys(prompt, {"Return"}));
    const platform::WindowId options = opened("Options");
    ASSERT_NE(options, 0u) << "the old password did not open the lock";
    ASSERT_TRUE(keys(options, {"Escape"}));
    ASSERT_TRUE(gone("Options"));
    stop();

    const std::string kept = e2etest::setting(folder.path(), "SysPwd");
    EXPECT_TRUE(engine::IsPasswordHash(kept)) << kept;
    EXPECT_TRUE(engine::LockPasswordMatches(Password, kept));
    EXPECT_EQ(filesHolding(folder.path(), Password), std::vector<std::string>{});
    // What the program made in the folder is its owner's alone.
    int made = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = runtime::upper(entry.path().filename().string());
        if (name == "QV98EVNT.LOG" || name.ends_with("POSITION.INI")) {
            ++made;
            EXPECT_EQ(modeOf(entry.path()), 0600u) << name;
        }
    }
    EXPECT_EQ(made, 2);
}

} // namespace
