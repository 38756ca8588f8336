/*
 * Checks that a configuration store answers a setting from its row in the data file, failing that
 * from an INI file, failing that from the caller's default, and that it stores a non-empty answer
 * as a new row. Each test starts from its own folder with an empty data file and two INI files,
 * drives the store, and then reads the data file through a separate object, so that stored rows
 * are compared and not what the store remembers. Failures are injected by a factory that hands the
 * store FailingFile objects steered by two static flags. Messages the store shows land in the
 * scripted dialogs, where the tests count and compare them.
 */
#include "common/ConfigurationStore.h"

#include "data/QvRecords.h"

#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/SqliteFile.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace engine;
using testsupport::TempDir;

namespace {

// A container file whose reads fail while failReads is set, as a damaged file's would.
class FailingFile : public runtime::SqliteFile {
public:
    using SqliteFile::SqliteFile;
    // Static because the store makes its file object itself through the factory, so a test has no
    // object to set a flag on. The flags outlive a test, which is why the fixture's constructor
    // clears them.
    static inline bool failReads = false;
    static inline bool failAdds = false;
    runtime::ErrorCode get(int key) override {
        if (failReads)
            return fail(runtime::ErrorCode::DriverError, 11, "database disk image is malformed");
        return SqliteFile::get(key);
    }
    // Fails without a text of its own, so the message shown ends in the general wording for the
    // code, "Access Denied", and not in a driver's text as for get().
    runtime::ErrorCode add() override {
        if (failAdds)
            return fail(runtime::ErrorCode::AccessDenied);
        return SqliteFile::add();
    }
};

class ConfigurationStoreTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the store already exists when the data
    // file is created here. That works because the store opens its file on first use and not when
    // it is built.
    ConfigurationStoreTest() {
        FailingFile::failReads = false;
        FailingFile::failAdds = false;
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName(name());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
        runtime::IniFile(folder / "qv98.INI").put("Settings", "FromIni", "ini value");
        runtime::IniFile(folder / "qv98.INI").put("Settings", "EmptyInIni", "");
        runtime::IniFile(folder / "win.ini").put("Settings", "FromSystem", "system value");
    }

    std::string name() const { return (folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string(); }

    // The rows as another reader of the file sees them.
    std::map<std::string, std::string> rows() {
        // next() fills this record, and it is declared before the file object so that it outlives
        // the object pointing at it.
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName(name());
        std::map<std::string, std::string> out;
        // A file that cannot be opened gives an empty map, the same answer as a file without rows.
        if (file->open(runtime::OpenMode::Shared) != runtime::ErrorCode::NoError)
            return out;
        file->set(data::CONFIGURATION::KeyDataType);
        while (file->next() == runtime::ErrorCode::NoError)
            out[std::string(runtime::text(record.DataType))] = runtime::text(record.DataValue);
        return out;
    }

    ConfigurationStore failingStore() {
        // The store works on the same folder as the fixture's own, so rows() sees what it wrote;
        // only the kind of file object differs.
        return ConfigurationStore(folder.path(), dialogs, folder.path(), folder / "win.ini", nullptr,
                                  [](const runtime::FileDeclaration& d, void* r) {
                                      return std::unique_ptr<runtime::DataFile>(new FailingFile(d, r));
                                  });
    }

    TempDir folder;
    ui::ScriptedDialogs dialogs;
    // Declared after folder and dialogs because its initialiser uses both. The system INI file is
    // pointed into the test folder, which keeps the user's own out of the test.
    ConfigurationStore store{folder.path(), dialogs, folder.path(), folder / "win.ini"};
};

TEST_F(ConfigurationStoreTest, ARowAnswersWithoutRegardToTheCaseOfItsName) {
    store.PutConfiguration("DateFormat", "d17");
    EXPECT_EQ(store.GetConfiguration("DateFormat", "d3", "qv98.INI"), "d17");
    EXPECT_EQ(store.GetConfiguration("DATEFORMAT"), "d17");
    store.PutConfiguration("dateformat", "d10");
    // One row, not two: the second put found the row despite the other case, changed its value and
    // left its name in the spelling first stored.
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"DateFormat", "d10"}}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ConfigurationStoreTest, AMissingRowIsTakenFromTheIniFileAndKept) {
    EXPECT_EQ(store.GetConfiguration("FromIni", "", "QV98.ini"), "ini value");
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"FromIni", "ini value"}}));
    // From now on the row answers: a later change of the INI file is not seen.
    runtime::IniFile(folder / "qv98.INI").put("Settings", "FromIni", "changed");
    EXPECT_EQ(store.GetConfiguration("FromIni", "", "qv98.INI"), "ini value");
}

TEST_F(ConfigurationStoreTest, WithoutAnIniNameTheSystemIniFileIsRead) {
    EXPECT_EQ(store.GetConfiguration("FromSystem"), "system value");
    // FromIni stands in qv98.INI only. Without an INI name that file is not consulted, so the
    // answer is empty and no row is added.
    EXPECT_EQ(store.GetConfiguration("FromIni"), "");
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"FromSystem", "system value"}}));
}

TEST_F(ConfigurationStoreTest, ADefaultIsStoredButNothingIsNotStored) {
    // Neither a row nor win.ini has this setting, so the default "0" is the answer and becomes the
    // one row expected below.
    EXPECT_EQ(store.GetConfiguration("MaxLogSize", "0"), "0");
    EXPECT_EQ(store.GetConfiguration("NoSuchSetting", "", "qv98.INI"), "");
    EXPECT_EQ(store.GetConfiguration("EmptyInIni", "5", "qv98.INI"), ""); // an empty INI value wins over the default
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"MaxLogSize", "0"}}));
}

TEST_F(ConfigurationStoreTest, TheFileIsOpenedOnFirstUseAndItsFailuresReported) {
    // No file at all: the open fails, the read reports it and answers nothing.
    std::filesystem::remove(folder / "QV97.TPS");
    // The INI file does hold FromIni, but a file that is not open is a failure and not a missing
    // row, so the search stops there.
    EXPECT_EQ(store.GetConfiguration("FromIni", "", "qv98.INI"), "");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Error!");
    EXPECT_EQ(dialogs.shown()[0].text, "Error retrieving configuration information code FromIni - File Not Open");
}

TEST_F(ConfigurationStoreTest, AReadFailureAnswersNothingAndAWriteAfterItWritesNothing) {
    ConfigurationStore failing = failingStore();
    // Done before reads start to fail, so that the file is open and DateFormat is the last row
    // read.
    failing.PutConfiguration("DateFormat", "d17");
    EXPECT_EQ(failing.GetConfiguration("DateFormat"), "d17");
    FailingFile::failReads = true;
    // Not the value of the setting read before it.
    EXPECT_EQ(failing.GetConfiguration("MaxLogSize", "0"), "");
    // The row last read belongs to DateFormat: it is not overwritten with MaxLogSize's value.
    failing.PutConfiguration("MaxLogSize", "5");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].title, "Error!");
    EXPECT_EQ(dialogs.shown()[0].text,
              "Error retrieving configuration information code MaxLogSize - database disk image is malformed");
    EXPECT_EQ(dialogs.shown()[1].text,
              "Error writing configuration information.  Code MaxLogSize - database disk image is malformed");
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"DateFormat", "d17"}}));
}

TEST_F(ConfigurationStoreTest, AFailedCopyOfTheIniValueIsNotReportedButAFailedWriteIs) {
    ConfigurationStore failing = failingStore();
    FailingFile::failAdds = true;
    // The value was already found in the INI file, so the failed add costs only the stored copy
    // and the caller still gets the answer.
    EXPECT_EQ(failing.GetConfiguration("FromIni", "", "qv98.INI"), "ini value");
    EXPECT_TRUE(dialogs.shown().empty());
    failing.PutConfiguration("SysLock", "1");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Error writing configuration information.  Code SysLock - Access Denied");
    EXPECT_TRUE(rows().empty());
}

TEST_F(ConfigurationStoreTest, ThreadsEachUseTheStoreThroughAFileOfTheirOwn) {
    constexpr int threads = 4;
    constexpr int perThread = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([this, t] {
            for (int i = 0; i < perThread; ++i) {
                // Names such as T2_7 are unique across the threads, so a lost or overwritten row
                // shows in the final count of 4 * 25 = 100.
                const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
                store.PutConfiguration(name, std::to_string(i));
                EXPECT_EQ(store.GetConfiguration(name), std::to_string(i));
            }
        });
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(rows().size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ConfigurationStoreTest, IniNamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(store.iniPath("QV98.ini"), folder / "qv98.INI");
    EXPECT_EQ(store.iniPath(""), folder / "win.ini");
}

// Only the last two parts of the path are compared, since what comes before them depends on the
// user.
TEST(SystemIniPathTest, LivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(SystemIniPath().filename(), "win.ini");
    EXPECT_EQ(SystemIniPath().parent_path().filename(), "velmora");
}

} // namespace
