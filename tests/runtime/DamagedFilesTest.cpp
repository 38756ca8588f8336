// A container with one page overwritten, its header and schema intact: whichever read or write meets the damage
// first, nothing more is written into the file, what is still readable reads, and the user is told once.

#include "runtime/DamagedFiles.h"
#include "StorageFixture.h"
#include "runtime/FileIdentity.h"
#include "runtime/FileManager.h"
#include "runtime/SqliteConnection.h"
#include "runtime/UpgradeLayer.h"
#include "support/DamagedPage.h"

#include <fstream>
#include <sqlite3.h>

using namespace storagetest;
using namespace runtime;

namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingListener : public DamageListener {
public:
    RecordingListener() { SetDamageListener(this); }
    ~RecordingListener() override { SetDamageListener(nullptr); }
    void damaged(const FileErrorState& error, bool callerShows) override {
        told.push_back(error.driverMessage + (callerShows ? " [caller shows]" : ""));
    }
    std::vector<std::string> told;
};

class DamagedFilesTest : public StorageTest {
protected:
    // A container of its own name in the folder, with 3000 rows and one leaf page of them overwritten.
    std::filesystem::path damagedContainer(const std::string& name) {
        const std::filesystem::path container = dir.path() / (name + ".TPS");
        ITEMS item{};
        SqliteFile file(Items, &item);
        file.setName(container.string() + "\\!Items");
        EXPECT_EQ(file.create(), ErrorCode::NoError) << file.error().description();
        EXPECT_EQ(file.open(), ErrorCode::NoError) << file.error().description();
        file.stream();
        for (int i = 1; i <= 3000; ++i) {
            fill(item, {i, "", "", i, i, ""});
            setText(item.Name, "name " + std::to_string(i));
            EXPECT_EQ(file.add(), ErrorCode::NoError);
        }
        file.flush();
        file.close();
        // Another file in its place, as a program started after the damage meets it: the pages of the file this
        // run wrote were looked at before its first write.
        const std::filesystem::path copy = dir.path() / (name + ".copy");
        std::filesystem::copy_file(container, copy);
        std::filesystem::rename(copy, container);
        EXPECT_GT(testsupport::overwriteLeafPage(container, "Items"), 0);
        return container;
    }
};

} // namespace

TEST_F(DamagedFilesTest, WhicheverAccessMeetsTheDamageFirstNothingMoreIsWrittenAndTheUserIsToldOnce) {
    RecordingListener listener;
    // The damage met by the first write of the run (its check of the pages), or by a read first.
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "a read meets it first" : "the first write meets it");
        const std::filesystem::path container = damagedContainer(readFirst ? "ReadFirst" : "WriteFirst");
        const std::string before = bytesOf(container);
        listener.told.clear();

        ITEMS item{};
        SqliteFile file(Items, &item);
        file.setName(container.string() + "\\!Items");
        ASSERT_EQ(file.open(), ErrorCode::NoError) << file.error().description();
        if (readFirst) {
            ASSERT_EQ(file.set(ItemByID), ErrorCode::NoError);
            ErrorCode code;
            while ((code = file.next()) == ErrorCode::NoError) {
            }
            EXPECT_TRUE(IsDamage(file.error())) << file.error().description();
        }
        // A row on an intact page still reads.
        item.ID = 1;
        ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError) << file.error().description();
        EXPECT_EQ(text(item.Name), "name 1");

        // Every kind of write is refused with the damage, naming the file and what to do.
        fill(item, {5000, "new", "", 1, 1, ""});
        EXPECT_EQ(file.add(), ErrorCode::DriverError);
        EXPECT_TRUE(IsDamage(file.error())) << file.error().description();
        EXPECT_EQ(file.error().driverMessage, DamagedDataFileText(container));
        item.ID = 1;
        ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
        setText(item.Name, "changed");
        EXPECT_EQ(file.put(), ErrorCode::DriverError);
        EXPECT_EQ(file.erase(), ErrorCode::DriverError);
        EXPECT_EQ(file.addAutoNumbered(ItemByID), ErrorCode::DriverError);
        EXPECT_TRUE(KnownDamage(container).has_value());

        // Messages of the error class about it: the first is shown (and the listener writes it down), the ones
        // after it are not, whatever they are about.
        ScriptedDisplay display;
        ErrorClass errors;
        errors.SetDisplay(&display);
        FileManager access;
        access.Init(file, errors);
        EXPECT_EQ(access.Throw(Msg::AddError), Level::Notify);
        EXPECT_EQ(access.Throw(Msg::ReadError), Level::Notify);
        EXPECT_EQ(access.Insert(), Level::Notify);
        ASSERT_EQ(display.shown.size(), 1u) << testing::PrintToString(display.shown);
        EXPECT_NE(display.shown[0].find(DamagedDataFileText(container)), std::string::npos) << display.shown[0];
        EXPECT_EQ(listener.told, std::vector<std::string>{DamagedDataFileText(container) + " [caller shows]"});
        EXPECT_FALSE(TellDamage(file.error(), false));

        file.close();
        EXPECT_EQ(bytesOf(container), before) << "the damaged file was written";
    }
}

TEST_F(DamagedFilesTest, AnIntactContainerIsWrittenAsEverAndAFileAnotherPutInPlaceIsNotDamaged) {
    RecordingListener listener;
    const std::filesystem::path container = damagedContainer("Replaced");
    ITEMS item{};
    SqliteFile file(Items, &item);
    file.setName(container.string() + "\\!Items");
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    fill(item, {5000, "new", "", 1, 1, ""});
    ASSERT_EQ(file.add(), ErrorCode::DriverError);
    file.close();
    // A sound copy put in the damaged file's place (a backup, a rebuild) is written again.
    std::filesystem::rename(container, dir.path() / "Replaced.TPS.damaged");
    ASSERT_EQ(file.create(), ErrorCode::NoError) << file.error().description();
    ASSERT_EQ(file.open(), ErrorCode::NoError) << file.error().description();
    EXPECT_FALSE(KnownDamage(container).has_value());
    EXPECT_EQ(file.add(), ErrorCode::NoError) << file.error().description();
    file.close();
}

// The system hands the inode number of a deleted file to the next file made, mostly at once: a damaged file deleted
// and a new one made under its name is another file.
TEST_F(DamagedFilesTest, ANewFileGivenTheNumberOfADeletedDamagedOneIsNotDamaged) {
    const std::filesystem::path container = dir.path() / "Deleted.TPS";
    bool reused = false;
    for (int attempt = 0; attempt < 20 && !reused; ++attempt) {
        std::ofstream(container) << "damaged";
        NoteDamage({ErrorCode::DriverError, SQLITE_CORRUPT, "damaged", 0, container.string()});
        ASSERT_TRUE(KnownDamage(container).has_value());
        const ino_t damaged = FileIdentityOf(container)->inode;
        std::filesystem::remove(container);
        std::ofstream(container) << "new";
        reused = FileIdentityOf(container)->inode == damaged;
        EXPECT_FALSE(KnownDamage(container).has_value()) << "attempt " << attempt;
        std::filesystem::remove(container);
    }
}

// The look at the pages begun on a worker ahead of the first write: the write waits for its verdict, refused on a
// damaged container and let through on a sound one.
TEST_F(DamagedFilesTest, ALookBegunAheadRefusesTheFirstWriteIntoADamagedContainerOnly) {
    RecordingListener listener;
    const std::filesystem::path damaged = damagedContainer("LookedAhead");
    const std::filesystem::path sound = dir.path() / "Sound.TPS";
    ITEMS item{};
    SqliteFile file(Items, &item);
    file.setName(sound.string() + "\\!Items");
    ASSERT_EQ(file.create(), ErrorCode::NoError) << file.error().description();
    for (const std::filesystem::path& container : {damaged, sound})
        StartWriteCheck(container);
    const struct {
        std::filesystem::path container;
        ErrorCode written;
    } cases[] = {{damaged, ErrorCode::DriverError}, {sound, ErrorCode::NoError}};
    for (const auto& c : cases) {
        file.setName(c.container.string() + "\\!Items");
        ASSERT_EQ(file.open(), ErrorCode::NoError) << c.container;
        fill(item, {5000, "new", "", 1, 1, ""});
        EXPECT_EQ(file.add(), c.written) << c.container << ": " << file.error().description();
        file.close();
    }
    EXPECT_TRUE(KnownDamage(damaged).has_value());
    EXPECT_FALSE(KnownDamage(sound).has_value());
}

// Runs stored into a container before its damage was found are what its text tells, not that nothing was changed.
TEST_F(DamagedFilesTest, TheRunsStoredBeforeTheDamageAreTold) {
    const std::filesystem::path container = dir.path() / "Runs.TPS";
    ITEMS item{};
    SqliteFile file(Items, &item);
    file.setName(container.string() + "\\!Items");
    ASSERT_EQ(file.create(), ErrorCode::NoError) << file.error().description();
    EXPECT_NE(DamagedDataFileText(container).find("Nothing was changed."), std::string::npos);
    NoteRunStored(file, "Backup");
    EXPECT_NE(DamagedDataFileText(container).find("1 run of a task was stored in it in this run before the damage was "
                                                  "found (the last: Backup)"),
              std::string::npos)
        << DamagedDataFileText(container);
    NoteRunStored(file, "Mail");
    const std::string told = DamagedDataFileText(container);
    EXPECT_NE(told.find("2 runs of tasks were stored"), std::string::npos) << told;
    EXPECT_NE(told.find("(the last: Mail)"), std::string::npos) << told;
    EXPECT_EQ(told.find("Nothing was changed"), std::string::npos) << told;
}

// A container cut to nothing reads as a new, empty database: where the upgrade registry says the data files were
// kept in it, the open names it damaged and makes nothing in it; where the registry knows nothing of it, the files
// are made in it as for a new folder.
TEST_F(DamagedFilesTest, AContainerCutToNothingIsDamagedWhenTheRegistryKnowsItsFiles) {
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "the registry knows its files" : "the registry knows nothing of it");
        const std::filesystem::path container = dir.path() / (registered ? "Known.TPS" : "Unknown.TPS");
        ITEMS item{};
        SqliteFile file(Items, &item);
        file.setName(container.string() + "\\!Items");
        UpgradeLayer layer(dir.path());
        layer.UsingFile(Items, "Items", "ITM");
        if (registered) {
            ASSERT_EQ(file.create(), ErrorCode::NoError);
            ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
            file.close();
        }
        std::ofstream(container, std::ios::binary | std::ios::trunc);

        const ErrorCode opened = layer.FileOpen(file, OpenMode::Shared);
        if (!registered) {
            // Missing, and made by its manager as ever.
            EXPECT_EQ(opened, ErrorCode::FileNotFound);
            continue;
        }
        EXPECT_EQ(opened, ErrorCode::DriverError);
        EXPECT_TRUE(IsDamage(file.error()));
        EXPECT_EQ(file.error().driverMessage, EmptiedDataFileText(container));
        EXPECT_EQ(std::filesystem::path(file.error().file).filename(), "Known.TPS");
        EXPECT_EQ(file.create(), ErrorCode::DriverError) << "a table was made in it";
        EXPECT_EQ(std::filesystem::file_size(container), 0u);
    }
}
