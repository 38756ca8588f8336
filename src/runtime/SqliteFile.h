#pragma once
// The container driver: a data file kept as a table of an SQLite database (see SqliteSchema for the layout and the
// walks). The owner password is checked on open and create (a wrong or missing one is refused with AccessDenied);
// the data is not encrypted at rest. Open compares the stored columns with the declaration (LayoutMismatch) and the
// stored indexes with the keys (InvalidKeys, which build answers). Rows read by a walk are fetched a page at a time
// and served while the database is unchanged; any write, here or elsewhere, makes the next read query afresh. With
// "QUICKSCAN=on" the pages are larger and only this connection's writes end them, as a read-ahead buffer would.

#include "runtime/DataFile.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteConnection.h"
#include "runtime/SqliteSchema.h"

#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

namespace runtime {

class SqliteFile : public DataFile {
public:
    SqliteFile(const FileDeclaration& decl, void* record);
    ~SqliteFile() override;

    ErrorCode open(unsigned mode = OpenMode::Shared) override;
    ErrorCode create() override;
    void close() override;
    ErrorCode remove() override;
    ErrorCode empty() override;
    ErrorCode build() override;
    std::int64_t records() override;

    ErrorCode set(int key) override;
    ErrorCode setFromBuffer(int key) override;
    ErrorCode next() override;
    ErrorCode previous() override;
    ErrorCode get(int key) override;

    ErrorCode add() override;
    ErrorCode put() override;
    ErrorCode putChanged(const Position& noted) override;
    ErrorCode putChangedRows(std::span<const ChangedRow> rows) override;
    ErrorCode erase() override;
    ErrorCode shiftKey(int key, std::int64_t from, std::int64_t through, std::int64_t by) override;
    ErrorCode addAutoNumbered(int key) override;

    ErrorCode reget(const Position& position) override;
    ErrorCode reset(int key, const Position& position) override;

    ErrorCode stream() override;
    ErrorCode flush() override;
    ErrorCode send(std::string_view command) override;

    // The connection and layout of the open file (null when closed), for transactions and views.
    SqliteConnection* connection() const { return connection_.get(); }
    const SqliteSchema* schema() const { return schema_ ? &*schema_ : nullptr; }
    // Where the file lives: the container and the table (resolved from the name at the last open or create).
    const PhysicalName& location() const { return location_; }
    // The owner password's stored form.
    static std::string ownerStamp(std::string_view table, std::string_view password);
    // The name of the table that holds the owners of the container's tables.
    static constexpr std::string_view OwnerTable = "velmora_tables";
    // The statement that makes that table when it is missing.
    static std::string createOwnerTable();

private:
    struct Row {
        std::int64_t id = 0;
        std::vector<unsigned char> record;
        std::vector<std::string> memos;
    };
    enum class Anchor { None, Whole, Values, AfterRow, FromRow };

    enum class Check { Owner, Columns, Keys };
    ErrorCode attach(Check check);
    void detach();
    ErrorCode connect(bool create);
    ErrorCode findTable(std::string& stored);
    ErrorCode checkOwner(const std::string& table);
    ErrorCode checkColumns();
    ErrorCode checkIndexes();
    ErrorCode ready(bool write);
    ErrorCode fetch(bool forward);
    ErrorCode query(const std::string& sql, int bindKey, std::size_t keyValues, std::optional<std::int64_t> rowid,
                    std::size_t limit, std::vector<Row>& rows);
    void deliver(Row& row);
    void startWalk(int key, Anchor anchor, const void* values, std::int64_t row);
    ErrorCode written(int rc);
    ErrorCode writeRow(bool insert);
    // The highest value of the key's last component among the rows equal to the buffer in the leading ones
    // (left as it was when there are none).
    ErrorCode highestOf(std::size_t key, std::int64_t& highest);
    // The fields in which a record image differs from a noted row's image.
    std::vector<std::size_t> changedFields(const unsigned char* noted, const void* now) const;
    // Rows written by one statement of putChangedRows at most.
    static constexpr std::size_t RowsPerUpdate = 100;
    // Runs a write statement as the driver's writes run (batches, stamps); answers SQLite's result.
    int runWrite(SqliteStatement& statement, FileErrorState& after);
    ErrorCode createIndexes();
    // The connection's statement for a query of the schema, found again without a lookup by its text.
    SqliteStatement prepared(const std::string& sql, FileErrorState& error);

    std::shared_ptr<SqliteConnection> connection_;
    PhysicalName location_;
    std::optional<SqliteSchema> schema_;
    // The statements of the schema's queries, by the query's text (which the schema keeps in place).
    std::unordered_map<const std::string*, SqliteConnection::Cached*> prepared_;
    std::thread::id thread_;
    bool streaming_ = false;
    bool quickScan_ = false;
    std::size_t pageLimit_ = 32;

    int walkKey_ = FileOrder;
    Anchor anchor_ = Anchor::None;
    std::vector<unsigned char> anchorValues_;
    std::int64_t anchorRow_ = 0;
    std::deque<Row> page_;
    bool pageForward_ = true;
    std::size_t pageSize_ = 1;
    SqliteConnection::Stamp pageStamp_;
};

} // namespace runtime
