/*
 * Exercises engine::ConfigurationStore with a map in place of the CONFIGURATION file, scripted
 * dialogs that remember what was shown, and INI files in a temporary folder. The fake and its
 * caller share one record buffer: the name goes in through DataType, and the value travels both
 * ways through DataValue. A test seeds rows or sets a failure code, calls the store, then looks at
 * the rows, the open count and the dialogs.
 */
#include "engine/ConfigurationStore.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using testsupport::TempDir;

namespace {

// CONFIGURATION in memory, with the failures a real file can give on demand.
class MemoryConfigurationFile : public ConfigurationFile {
public:
    std::map<std::string, std::string> rows;
    bool opened = false;
    int opens = 0;
    int failAdd = NoError;
    int failGet = NoError;

    data::CONFIGURATION& record() override { return record_; }
    int open() override {
        ++opens;
        opened = true;
        return NoError;
    }
    // The checks run in the order closed file, forced failure, lookup. The name is upper-cased
    // before the search, so rows must be seeded in capitals: SysLock finds SYSLOCK. A miss leaves
    // DataValue and the remembered row as they were.
    int get() override {
        if (!opened)
            return FileNotOpen;
        if (failGet != NoError)
            return failGet;
        auto it = rows.find(runtime::upper(runtime::text(record_.DataType)));
        if (it == rows.end())
            return RecordNotFound;
        runtime::setText(record_.DataValue, it->second);
        read_ = it->first;
        return NoError;
    }
    int add() override {
        if (failAdd != NoError)
            return failAdd;
        rows[runtime::upper(runtime::text(record_.DataType))] = runtime::text(record_.DataValue);
        return NoError;
    }
    int put() override {
        if (read_.empty())
            return RecordNotFound;
        // Writes to the row of the last successful get, not to the name now in DataType, so a get
        // must come first.
        rows[read_] = runtime::text(record_.DataValue);
        return NoError;
    }
    std::string errorText() override { return "Disk Error"; }

private:
    data::CONFIGURATION record_{};
    std::string read_;
};

class ConfigurationStoreTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the folder exists by now. The mixed capitals
    // make a lookup of qv98.ini depend on caseless matching.
    ConfigurationStoreTest() { runtime::IniFile(folder / "qv98.INI").put("Settings", "FromIni", "ini value"); }

    TempDir folder;
    MemoryConfigurationFile file;
    ui::ScriptedDialogs dialogs;
    // Declared last because it is built from the members above, which must be constructed first.
    ConfigurationStore store{file, dialogs, folder.path(), folder / "win.ini"};
};

TEST_F(ConfigurationStoreTest, OpensTheFileOnFirstUse) {
    file.rows["SYSLOCK"] = "1";
    EXPECT_EQ(store.GetConfiguration("SysLock"), "1");
    EXPECT_EQ(file.opens, 1);
    EXPECT_EQ(store.GetConfiguration("SysLock"), "1");
    EXPECT_EQ(file.opens, 1);
}

TEST_F(ConfigurationStoreTest, AFailingAddIsNotReported) {
    file.failAdd = 90;
    EXPECT_EQ(store.GetConfiguration("FromIni", "", "qv98.ini"), "ini value");
    EXPECT_TRUE(file.rows.empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ConfigurationStoreTest, ReadAndWriteFailuresAreReported) {
    file.rows["DATEFORMAT"] = "d17";
    EXPECT_EQ(store.GetConfiguration("DateFormat"), "d17");
    file.failGet = 90;
    // The failed read answers nothing rather than the value of the setting read before it.
    EXPECT_EQ(store.GetConfiguration("MaxLogSize", "0"), "");
    store.PutConfiguration("MaxLogSize", "5");
    // failGet is still 90 and neither add nor put would fail here, so the second message also
    // comes from a failed get.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].title, "Error!");
    EXPECT_EQ(dialogs.shown()[0].text, "Error retrieving configuration information code MaxLogSize - Disk Error");
    EXPECT_EQ(dialogs.shown()[1].title, "Error!");
    EXPECT_EQ(dialogs.shown()[1].text, "Error writing configuration information.  Code MaxLogSize - Disk Error");
}

TEST_F(ConfigurationStoreTest, IniNamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(store.iniPath("QV98.ini"), folder / "qv98.INI");
    EXPECT_EQ(store.iniPath(""), folder / "win.ini");
}

TEST(SystemIniPathTest, LivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(SystemIniPath().filename(), "win.ini");
    EXPECT_EQ(SystemIniPath().parent_path().filename(), "velmora");
}

} // namespace
