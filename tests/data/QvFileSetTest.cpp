// Every data file on real SQLite and text files: created in an empty folder, each record type written and read
// back field by field, each key walked in its order.

#include "QvFileSetFixture.h"
#include "runtime/FixedText.h"

#include <algorithm>
#include <cctype>
#include <set>

using namespace data;
using datatest::QvFileSetTest;
using runtime::ErrorCode;
using runtime::FileManager;
namespace Level = runtime::Level;
namespace fs = std::filesystem;

namespace {

// Recognised by its declaration's label; opening, adding and closing all branch on this, so the
// three stay in step.
bool isLog(const FileManager& manager) {
    return manager.Declaration().label == QV_LOG::Facts.label;
}

// The event log is written the way the program writes it: opened for writing, not through its read-only manager.
void openForWriting(FileManager& manager) {
    if (!isLog(manager)) {
        ASSERT_EQ(manager.Open(), Level::Benign) << manager.Declaration().label;
        return;
    }
    // This path works on the file beneath the manager. The file has to be created first, since the
    // test folder starts empty and a plain open is all that follows.
    runtime::DataFile& log = manager.File();
    ASSERT_EQ(log.create(), ErrorCode::NoError);
    ASSERT_EQ(log.open(runtime::OpenMode::Shared), ErrorCode::NoError);
}

// Closes at the level at which openForWriting opened: the log on its file, everything else through
// the manager.
void closeAfterWriting(FileManager& manager) {
    if (isLog(manager))
        manager.File().close();
    else
        manager.Close();
}

// A full-width text for each field (a comma and a quote among it, and a two-byte letter), unlike every other.
std::string fullText(std::size_t field, std::size_t width) {
    // The field number makes texts differ between fields, and the padding letter depends on both
    // length and field. Field 3 at width 10 starts with five bytes, é3,", and is padded with ijklm
    // to exactly 10 bytes.
    std::string text = "é" + std::to_string(field) + ",\"";
    while (text.size() < width)
        text += static_cast<char>('a' + (text.size() + field) % 26);
    // Matters for narrow fields: the opening text takes at least five bytes, so below that width
    // the loop adds nothing and the text has to be cut to fit.
    return std::string(runtime::fitUtf8(text, width));
}

void fillEveryField(const runtime::RecordBuffer& buffer) {
    const runtime::FileDeclaration& declaration = buffer.declaration();
    for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
        const runtime::FieldDecl& field = declaration.fields[i];
        // A CString gets one byte less than its size, leaving room for the closing zero. A Byte
        // field gets 1 to 200, which fits and is not zero. Other numbers start at 100000, too
        // large for 16 bits, so a value cut short on its way through storage would show; field 3
        // gets 100111.
        if (field.type == runtime::FieldType::String)
            buffer.setText(i, fullText(i, field.size));
        else if (field.type == runtime::FieldType::CString)
            buffer.setText(i, fullText(i, field.size - 1));
        else
            buffer.setInteger(i, field.type == runtime::FieldType::Byte ? 1 + i % 200 : 100000 + 37 * i);
    }
}

// Values with ties, case variants and empties, so that every key orders rows on each of its components.
void fillKeyRow(const runtime::RecordBuffer& buffer, int row) {
    static const char* const words[] = {"", "alpha", "Bravo", "ALPHA", "charlie", "bravo", "Delta"};
    const runtime::FileDeclaration& declaration = buffer.declaration();
    for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
        // Since 5 and 7 share no factor, each field runs through all seven words in seven rows,
        // and neighbouring fields are three words apart. Row 1, field 2 gives 11 % 7 = 4, so
        // "charlie" as text and 4 % 4 = 0 as a number. Row 7 repeats row 0 in every field, which
        // gives unique keys something to refuse.
        const int pick = (row * 5 + static_cast<int>(i) * 3) % 7;
        if (runtime::isText(declaration.fields[i].type))
            buffer.setText(i, words[pick]);
        else
            buffer.setInteger(i, pick % 4);
    }
}

// True only if every component is empty; one filled component is enough to keep the row in a key
// that excludes empty ones.
bool keyIsEmpty(const runtime::FileDeclaration& declaration, const runtime::KeyDecl& key, void* record) {
    const runtime::RecordBuffer buffer(declaration, record);
    return std::all_of(key.components().begin(), key.components().end(),
                       [&](const runtime::KeyPart& part) { return buffer.isEmpty(declaration.partField(part)); });
}

// Whether row a may come before row b in the key's order.
bool inOrder(const runtime::FileDeclaration& declaration, const runtime::KeyDecl& key, const void* a, const void* b) {
    // The first component that differs decides, and a descending one turns the result round: 3
    // before 1 compares as positive, becomes negative and is in order. Rows equal in all
    // components count as in order, since a key that allows duplicates may return them either way.
    for (const runtime::KeyPart& part : key.components()) {
        int c = runtime::RecordBuffer::compare(declaration, a, b, declaration.partField(part), key.noCase());
        if (part.order == runtime::Order::Descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return true;
}

} // namespace

TEST_F(QvFileSetTest, EveryFileIsCreatedInAnEmptyFolder) {
    // The 28 managers end up in only 11 files on disk, because several tables share a container.
    ASSERT_EQ(files.managers().size(), 28u);
    for (FileManager* manager : files.managers())
        EXPECT_EQ(manager->Open(), Level::Benign) << manager->Declaration().label;
    EXPECT_TRUE(display.shown.empty());

    // The folder is listed while everything is still open, so SQLite's side files may be present
    // and are skipped. Names are upper-cased first, so the comparison does not depend on their
    // case on disk.
    std::set<std::string> created;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        const std::string name = runtime::upper(entry.path().filename().string());
        if (!name.ends_with("-WAL") && !name.ends_with("-SHM") && !name.ends_with("-JOURNAL"))
            created.insert(name);
    }
    // The four spellings of QV97 reach one container.
    const std::set<std::string> expected = {"QV97.TPS",    "QVTPL.TPS",    "QVWRKFIL.TPS", "SYNCSCH.TPS",
                                            "SYNCSCR.TPS", "SYNCTODO.TPS", "MSGLINK.TPS",  "COMMANDS.TPS",
                                            "ACTIONS.TPS", "EXPORT.TXT",   "QV98EVNT.LOG"};
    EXPECT_EQ(created, expected);

    // One Close for each Open above; anyOpen then confirms that nothing is left over.
    for (FileManager* manager : files.managers())
        manager->Close();
    EXPECT_FALSE(files.anyOpen());
}

TEST_F(QvFileSetTest, EveryRecordTypeIsWrittenAndReadBackFieldByField) {
    for (FileManager* manager : files.managers()) {
        const runtime::FileDeclaration& declaration = manager->Declaration();
        SCOPED_TRACE(std::string(declaration.label));
        openForWriting(*manager);
        runtime::DataFile& file = manager->File();
        // Starts from a blank record, so that nothing but the values set below can reach the file.
        file.clear();
        fillEveryField(manager->Buffer());
        // Each memo is filled to its declared size with a letter of its own: M for the first, N
        // for the second.
        for (std::size_t m = 0; m < declaration.memos.size(); ++m)
            file.setMemo(m, std::string(declaration.memos[m].size, static_cast<char>('M' + m)));
        // The log was opened beneath its manager, so its row is added there too; the others go
        // through the manager's insert.
        if (isLog(*manager))
            ASSERT_EQ(file.add(), ErrorCode::NoError) << file.error().description();
        else
            ASSERT_EQ(manager->TryInsert(), Level::Benign) << file.error().description();

        // What was written, the auto-number included; then read it back into a cleared buffer.
        const runtime::DataFile::Snapshot written = file.saveBuffer();
        // Without this the comparison would pass on values still sitting in the buffer, even if
        // nothing had been read.
        file.clear();
        // The folder was empty and one row was added, so the first next in file order must return
        // that row.
        ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
        ASSERT_EQ(file.next(), ErrorCode::NoError) << file.error().description();

        // A copy, because RecordBuffer works on a writable record and the snapshot is const.
        std::vector<unsigned char> expectedBytes = written.record;
        const runtime::RecordBuffer expected(declaration, expectedBytes.data());
        const runtime::RecordBuffer actual = manager->Buffer();
        // Compared through the typed accessors rather than as raw bytes, so a failure names the
        // field.
        for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
            if (runtime::isText(declaration.fields[i].type))
                EXPECT_EQ(actual.text(i), expected.text(i)) << declaration.fields[i].name;
            else
                EXPECT_EQ(actual.integer(i), expected.integer(i)) << declaration.fields[i].name;
        }
        for (std::size_t m = 0; m < declaration.memos.size(); ++m)
            EXPECT_EQ(file.memo(m), written.memos[m]) << declaration.memos[m].name;
        closeAfterWriting(*manager);
    }
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(QvFileSetTest, EveryKeyWalksInItsOrder) {
    constexpr int Rows = 12;
    int keysWalked = 0;
    for (FileManager* manager : files.managers()) {
        const runtime::FileDeclaration& declaration = manager->Declaration();
        if (declaration.keys.empty())
            continue;
        SCOPED_TRACE(std::string(declaration.label));
        ASSERT_EQ(manager->Open(), Level::Benign);
        runtime::DataFile& file = manager->File();
        // The rows added (a unique key refuses some), the last one blank throughout.
        std::vector<std::vector<unsigned char>> added;
        // Runs 13 times: rows 0 to 11 are filled, and row 12 stays as clear left it, to exercise
        // keys that exclude empty rows. Rows 7 to 11 repeat rows 0 to 4, so a duplicate is an
        // expected result and such a row is simply not recorded.
        for (int row = 0; row <= Rows; ++row) {
            file.clear();
            if (row < Rows)
                fillKeyRow(manager->Buffer(), row);
            const ErrorCode code = file.add();
            ASSERT_TRUE(code == ErrorCode::NoError || code == ErrorCode::DuplicateKey) << file.error().description();
            if (code == ErrorCode::NoError)
                added.push_back(file.saveBuffer().record);
        }
        for (std::size_t k = 0; k < declaration.keys.size(); ++k) {
            const runtime::KeyDecl& key = declaration.keys[k];
            SCOPED_TRACE(std::string(key.name));
            // Counts the rows this key should return: all that were added, less those with an
            // empty key if the key excludes them.
            std::size_t expected = 0;
            for (std::vector<unsigned char>& record : added)
                expected += !(key.excludeEmpty() && keyIsEmpty(declaration, key, record.data()));
            std::vector<std::vector<unsigned char>> walked;
            ASSERT_EQ(file.set(static_cast<int>(k)), ErrorCode::NoError);
            // Any result other than NoError ends the walk, so one that stops early shows up as a
            // wrong count below.
            while (file.next() == ErrorCode::NoError)
                walked.push_back(file.saveBuffer().record);
            EXPECT_EQ(walked.size(), expected);
            // With fewer than two rows the order check below would have no pair to compare and
            // would pass without testing anything.
            EXPECT_GT(walked.size(), 1u);
            for (std::size_t i = 1; i < walked.size(); ++i)
                EXPECT_TRUE(inOrder(declaration, key, walked[i - 1].data(), walked[i].data())) << "row " << i;
            ++keysWalked;
        }
        manager->Close();
    }
    // Guards the test itself: a table or key that dropped out of the loops would otherwise go
    // unnoticed. The number has to change whenever a key is added or removed.
    EXPECT_EQ(keysWalked, 85);
}
