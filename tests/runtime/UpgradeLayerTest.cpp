#include "runtime/UpgradeLayer.h"
#include "StorageFixture.h"
#include "runtime/FileManager.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteConnection.h"
#include "support/CurrentFolder.h"
#include "support/PackedField.h"

#include <sqlite3.h>

#include <fstream>

using testsupport::byValue;

using namespace storagetest;
using namespace runtime;

namespace {

// ITEMS as an older version stored it: the name was called Title and was wider; a field (with its key) since
// dropped; no time, flag, note or memo.
#pragma pack(push, 1)
struct ITEMS_V1 {
    std::int32_t ID;
    char Title[30];
    char Group[20];
    std::int32_t Date;
    char Obsolete[8];
};
#pragma pack(pop)

constexpr FieldDecl itemFieldsV1[] = {RT_FIELD(ITEMS_V1, ID, Long), RT_FIELD(ITEMS_V1, Title, String),
                                      RT_FIELD(ITEMS_V1, Group, String), RT_FIELD(ITEMS_V1, Date, Long),
                                      RT_FIELD(ITEMS_V1, Obsolete, String)};
constexpr KeyDecl itemKeysV1[] = {{"KeyID", "By ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
                                  {"KeyTitle", "Title", {"Title"}, Key::Standard},
                                  {"KeyObsolete", "Obsolete", {"Obsolete"}, Key::Standard}};
constexpr FileDeclaration ItemsV1{.label = "ITEMS",
                                  .prefix = "ITM",
                                  .physicalName = "Test\\!Items",
                                  .ownerPassword = "pw1",
                                  .recordSize = sizeof(ITEMS_V1),
                                  .fields = itemFieldsV1,
                                  .keys = itemKeysV1,
                                  .version = 1};
static_assert(checkDeclaration(ItemsV1));

// ITEMS as a still older version stored it: the date as text.
#pragma pack(push, 1)
struct ITEMS_V0 {
    std::int32_t ID;
    char Title[30];
    char Group[20];
    char Date[8];
};
#pragma pack(pop)

constexpr FieldDecl itemFieldsV0[] = {RT_FIELD(ITEMS_V0, ID, Long), RT_FIELD(ITEMS_V0, Title, String),
                                      RT_FIELD(ITEMS_V0, Group, String), RT_FIELD(ITEMS_V0, Date, String)};
constexpr FileDeclaration ItemsV0 = [] {
    FileDeclaration decl = ItemsV1;
    decl.recordSize = sizeof(ITEMS_V0);
    decl.fields = itemFieldsV0;
    decl.keys = std::span(itemKeysV1).first(2);
    decl.version = 0;
    return decl;
}();
static_assert(checkDeclaration(ItemsV0));

constexpr int OldRows = 300;

class UpgradeTest : public StorageTest {
protected:
    // Writes OldRows rows with the older layout, registered at its version, and one more whose title is wider than
    // the name's field now when wide is set.
    void writeOldItems(bool wide = true) {
        UpgradeLayer old(dir.path());
        old.UsingFile(ItemsV1, "Items", "ITM");
        ITEMS_V1 record{};
        SqliteFile file(ItemsV1, &record);
        file.setName(tableIn(dir.path(), ItemsV1));
        ASSERT_EQ(file.create(), ErrorCode::NoError);
        ASSERT_EQ(old.FileOpen(file, OpenMode::Shared), ErrorCode::NoError);
        file.stream();
        for (int i = 1; i <= OldRows; ++i) {
            record = {};
            record.ID = i;
            setText(record.Title, i % 3 ? "title " + std::to_string(i) : "same title");
            setText(record.Group, "G" + std::to_string(i % 4));
            record.Date = 1000 + i;
            setText(record.Obsolete, i % 2 ? "odd" : "even");
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        if (!wide) {
            file.flush();
            return;
        }
        record = {};
        record.ID = OldRows + 1;
        setText(record.Title, std::string(29, 'w') + "!"); // wider than the new field
        ASSERT_EQ(file.add(), ErrorCode::NoError);
        file.flush();
    }
    void registerCurrent(UpgradeLayer& layer) {
        layer.UsingFile(Items, "Items", "ITM");
        layer.UsingFile(Items, "Items", "ITM"); // registering twice changes nothing
        layer.AlternateFieldName("ITM:Name", "ITM:Title");
    }
    // The registry's version of the Items table.
    int storedVersion() {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() / "UPG.TPS").c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT version FROM files WHERE tbl='ITEMS'", -1, &statement, nullptr);
        int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return version;
    }
    // The rows writeOldItems wrote, as the current layout reads them: new fields blank, duplicates of a key in the
    // order they were added.
    // Opened through the layer, the older table is converted: its version recorded, every old row read back.
    void expectConverted(UpgradeLayer& layer, std::int64_t rows) {
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
        EXPECT_EQ(storedVersion(), 2);
        EXPECT_EQ(file.records(), rows);
        expectOldRows();
    }
    void expectOldRows() {
        ASSERT_EQ(file.set(ItemByID), ErrorCode::NoError);
        for (int i = 1; i <= OldRows; ++i) {
            ASSERT_EQ(file.next(), ErrorCode::NoError);
            ASSERT_EQ(byValue(item.ID), i);
            EXPECT_EQ(text(item.Name), i % 3 ? "title " + std::to_string(i) : "same title");
            EXPECT_EQ(text(item.Group), "G" + std::to_string(i % 4));
            EXPECT_EQ(byValue(item.Date), 1000 + i);
            EXPECT_EQ(byValue(item.Time), 0);
            EXPECT_EQ(text(item.Note), "");
            EXPECT_EQ(file.memo(0), "");
        }
        item = {};
        setText(item.Name, "same title");
        ASSERT_EQ(file.setFromBuffer(ItemByName), ErrorCode::NoError);
        ASSERT_EQ(file.next(), ErrorCode::NoError);
        EXPECT_EQ(byValue(item.ID), 3);
        ASSERT_EQ(file.next(), ErrorCode::NoError);
        EXPECT_EQ(byValue(item.ID), 6);
    }
    std::string query(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(resolvePhysicalName(tableIn(dir.path(), Items), Items).file.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        std::string result;
        while (sqlite3_step(statement) == SQLITE_ROW)
            result += (result.empty() ? "" : ",") +
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }
    ITEMS item{};
    SqliteFile file{Items, &item};
};

} // namespace

TEST_F(UpgradeTest, AnOlderTableIsConvertedByFieldNamesKeepingEveryRow) {
    writeOldItems();
    EXPECT_EQ(storedVersion(), 1);
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    file.setName(tableIn(dir.path(), Items));
    ASSERT_EQ(file.open(), ErrorCode::LayoutMismatch); // a plain open sees the old layout
    ASSERT_NO_FATAL_FAILURE(expectConverted(layer, OldRows + 1));
    item = {};
    item.ID = OldRows + 1;
    ASSERT_EQ(file.get(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(text(item.Name), std::string(20, 'w'));
    file.close();
    ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError); // a second open changes nothing
    EXPECT_EQ(file.records(), OldRows + 1);
}

// Every field keeps its type: the table is changed where it stands, the field renamed, the one no longer declared
// dropped with its key, the new ones added, and the rows read as a copy would leave them.
TEST_F(UpgradeTest, AnOlderTableIsChangedInPlaceDroppingAFieldWithItsKey) {
    writeOldItems(false);
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    file.setName(tableIn(dir.path(), Items));
    ASSERT_NO_FATAL_FAILURE(expectConverted(layer, OldRows));
    file.close();
    EXPECT_EQ(query("SELECT name FROM pragma_table_info('Items') ORDER BY name"),
              "Date,Flag,Group,ID,Name,Note,Notes,Time");
    EXPECT_EQ(query("SELECT name FROM sqlite_master WHERE type='index' AND (name LIKE '%Obsolete%' OR name LIKE "
                    "'%Title%')"),
              "");
    EXPECT_EQ(layer.Check(file).code, ErrorCode::NoError);
    ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError); // a second open changes nothing
    EXPECT_EQ(file.records(), OldRows);
}

// A field whose type changed: the rows are copied into the new layout, the text read as the number it holds.
TEST_F(UpgradeTest, AFieldOfAnotherTypeIsCopiedIntoTheNewLayout) {
    {
        UpgradeLayer old(dir.path());
        old.UsingFile(ItemsV0, "Items", "ITM");
        ITEMS_V0 record{};
        SqliteFile older(ItemsV0, &record);
        older.setName(tableIn(dir.path(), ItemsV0));
        ASSERT_EQ(older.create(), ErrorCode::NoError);
        ASSERT_EQ(old.FileOpen(older, OpenMode::Shared), ErrorCode::NoError);
        for (int i = 1; i <= OldRows; ++i) {
            record = {};
            record.ID = i;
            setText(record.Title, i % 3 ? "title " + std::to_string(i) : "same title");
            setText(record.Group, "G" + std::to_string(i % 4));
            setText(record.Date, std::to_string(1000 + i));
            ASSERT_EQ(older.add(), ErrorCode::NoError);
        }
    }
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    file.setName(tableIn(dir.path(), Items));
    ASSERT_NO_FATAL_FAILURE(expectConverted(layer, OldRows));
    file.close();
    EXPECT_EQ(query("SELECT type FROM pragma_table_info('Items') WHERE name='Date'"), "INTEGER");
    EXPECT_EQ(layer.Check(file).code, ErrorCode::NoError);
}

TEST_F(UpgradeTest, ANewerTableIsRefused) {
    writeOldItems();
    {
        UpgradeLayer layer(dir.path());
        registerCurrent(layer);
        file.setName(tableIn(dir.path(), Items));
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError);
        file.close();
    }
    UpgradeLayer old(dir.path());
    old.UsingFile(ItemsV1, "Items", "ITM");
    ITEMS_V1 record{};
    SqliteFile oldFile(ItemsV1, &record);
    oldFile.setName(tableIn(dir.path(), ItemsV1));
    EXPECT_EQ(old.FileOpen(oldFile, OpenMode::Shared), ErrorCode::LayoutMismatch);
    EXPECT_NE(oldFile.error().driverMessage.find("newer version"), std::string::npos);
    EXPECT_FALSE(oldFile.isOpen());
    EXPECT_EQ(storedVersion(), 2);
}

TEST_F(UpgradeTest, AChangedLayoutAtTheSameVersionIsRefused) {
    writeOldItems();
    UpgradeLayer layer(dir.path());
    static constexpr FileDeclaration sameVersion = [] {
        FileDeclaration decl = Items;
        decl.version = 1;
        return decl;
    }();
    layer.UsingFile(sameVersion, "Items", "ITM");
    SqliteFile other(sameVersion, &item);
    other.setName(tableIn(dir.path(), Items));
    EXPECT_EQ(layer.FileOpen(other, OpenMode::Shared), ErrorCode::LayoutMismatch);
    EXPECT_NE(other.error().driverMessage.find("cannot be converted"), std::string::npos);
}

TEST_F(UpgradeTest, AManagerOpeningThroughTheLayerCreatesAndStampsTheFile) {
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    ErrorClass errors;
    FileManager access;
    access.Init(file, errors, &layer);
    access.FileName = [this] { return tableIn(dir.path(), Items); };
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "UPG.TPS"));
    ASSERT_EQ(access.Open(), Level::Benign);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "UPG.TPS")); // the data folder's marker
    EXPECT_EQ(storedVersion(), 2);
}

TEST_F(UpgradeTest, ADamagedContainerIsReportedAndRebuiltKeepingTheReadableRows) {
    createAndOpen(file);
    file.stream();
    for (int i = 1; i <= 3000; ++i) {
        fill(item, {i, "", "", i, i, ""});
        setText(item.Name, "name " + std::to_string(i));
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    file.flush();
    file.close();
    const std::filesystem::path container = dir.path() / "Test.TPS";
    // one leaf page of the table, in the middle of its rows
    sqlite3* db = nullptr;
    sqlite3_open(container.c_str(), &db);
    sqlite3_stmt* leaves = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT pageno FROM dbstat WHERE name='Items' AND pagetype='leaf' ORDER BY pageno LIMIT 1 "
                       "OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name='Items' AND pagetype='leaf')",
                       -1, &leaves, nullptr);
    ASSERT_EQ(sqlite3_step(leaves), SQLITE_ROW);
    const std::int64_t page = sqlite3_column_int64(leaves, 0);
    sqlite3_finalize(leaves);
    sqlite3_close(db);
    {
        std::fstream damage(container, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(std::streamoff((page - 1) * 4096));
        damage << std::string(4096, '\x5A');
    }
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    layer.CheckContainers = true;
    EXPECT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::DriverError);
    EXPECT_FALSE(file.error().driverMessage.empty());
    ASSERT_EQ(layer.UpgradeFile(file), ErrorCode::NoError) << file.error().description();
    EXPECT_TRUE(std::filesystem::exists(layer.LastRebuild().damaged));
    const std::int64_t rows = layer.LastRebuild().rows.at("Items");
    EXPECT_GT(rows, 2000);
    EXPECT_LT(rows, 3000);
    // The rows of the one damaged page are all that is lost, and they are counted: the keys still name them.
    EXPECT_EQ(rows + layer.LastRebuild().unread.at("Items"), 3000);
    EXPECT_TRUE(layer.LastRebuild().lossy());
    EXPECT_NE(layer.LastRebuild().text().find("Items: " + std::to_string(rows) + " rows kept, " +
                                              std::to_string(3000 - rows) + " could not be read and are lost."),
              std::string::npos)
        << layer.LastRebuild().text();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / std::string(UpgradeLayer::RowsLostNotice)));
    ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
    EXPECT_EQ(file.records(), rows);
    ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
    int kept = 0;
    while (file.next() == ErrorCode::NoError) {
        ++kept;
        ASSERT_EQ(text(item.Name), "name " + std::to_string(item.ID));
    }
    EXPECT_EQ(kept, rows);
    EXPECT_EQ(layer.Check(file).code, ErrorCode::NoError);
}

// A container whose first page is lost, header and all, at page sizes other than the one this system writes: the
// page size is found from the other pages and every row comes back, whether the list of tables spans more pages
// than the first (its leaves found on them) or lay on the first alone (the table found by its rows' layout).
TEST_F(UpgradeTest, AContainerWithoutItsFirstPageIsRebuiltAtItsOwnPageSize) {
    constexpr int Rows = 3000;
    for (const int pageSize : {1024, 8192, 65536}) {
        SCOPED_TRACE(pageSize);
        // A folder of its own: damage is remembered by the file it was met in for the rest of the process.
        const std::filesystem::path folder = dir.path() / std::to_string(pageSize);
        std::filesystem::create_directories(folder);
        file.setName(tableIn(folder, file.declaration()));
        ASSERT_EQ(file.create(), ErrorCode::NoError) << file.error().description();
        ASSERT_EQ(file.open(), ErrorCode::NoError) << file.error().description();
        file.stream();
        for (int i = 1; i <= Rows; ++i) {
            fill(item, {i, "", "", i, i, ""});
            setText(item.Name, "name " + std::to_string(i));
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        file.flush();
        file.close();
        {
            UpgradeLayer stamping(folder);
            registerCurrent(stamping);
            ASSERT_EQ(stamping.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
            file.close();
        }
        const std::filesystem::path container = folder / "Test.TPS";
        {
            FileErrorState error;
            auto connection = SqliteConnection::forThread(container, false, error);
            ASSERT_TRUE(connection) << error.description();
            for (const std::string& sql : {std::string("PRAGMA journal_mode=DELETE"),
                                           "PRAGMA page_size=" + std::to_string(pageSize), std::string("VACUUM")})
                ASSERT_TRUE(connection->exec(sql, error)) << sql << ": " << error.description();
        }
        {
            std::fstream damage(container, std::ios::in | std::ios::out | std::ios::binary);
            damage << std::string(std::size_t(pageSize), '\x5A');
        }
        // The layer finds a table lost with the list of tables by its declared name, in the data folder.
        testsupport::CurrentFolder here(folder);
        UpgradeLayer layer(folder);
        registerCurrent(layer);
        layer.CheckContainers = true;
        EXPECT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::DriverError);
        ASSERT_EQ(layer.UpgradeFile(file), ErrorCode::NoError) << file.error().description();
        EXPECT_EQ(layer.LastRebuild().rows.at("Items"), Rows);
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
        ASSERT_EQ(file.set(ItemByName), ErrorCode::NoError);
        int kept = 0;
        while (file.next() == ErrorCode::NoError) {
            ++kept;
            ASSERT_EQ(text(item.Name), "name " + std::to_string(item.ID));
        }
        EXPECT_EQ(kept, Rows);
        file.close();
    }
}

TEST_F(UpgradeTest, ATruncatedContainerIsReportedAndCanBeRebuilt) {
    createAndOpen(file);
    addSamples(file, item);
    file.close();
    const std::filesystem::path container = dir.path() / "Test.TPS";
    std::filesystem::resize_file(container, std::filesystem::file_size(container) / 2);
    UpgradeLayer layer(dir.path());
    registerCurrent(layer);
    EXPECT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::DriverError);
    // The container is named, not the table opened, with what to do.
    EXPECT_EQ(std::filesystem::path(file.error().file).filename(), "Test.TPS");
    EXPECT_EQ(file.error().description(), DamagedDataFileText(file.error().file) + " (11)");
    ASSERT_EQ(layer.UpgradeFile(file), ErrorCode::NoError) << file.error().description();
    // The rows lie in the first pages, which the cut kept; whatever sat beyond the cut is gone.
    ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError) << file.error().description();
    EXPECT_EQ(layer.LastRebuild().rows.at("Items"), 6);
    ASSERT_EQ(file.set(ItemByID), ErrorCode::NoError);
    EXPECT_EQ(walk(file, item), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}
