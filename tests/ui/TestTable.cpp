/*
 * Keeps test records in memory and works on the calling thread's buffer. PrimeRecord reserves a
 * number before the form opens, and a successful Insert or a CancelPrime takes it off the reserved
 * list again. Update and Delete find their row by Id, so a changed name does not matter to them.
 */
#include "TestTable.h"

#include "runtime/FixedText.h"
#include "runtime/ThreadContext.h"
#include "ui/Dialogs.h"

#include <algorithm>

namespace uitest {

TestRecord& TestBuffer() {
    return runtime::ThreadContext::current().get<TestRecord>();
}

TestTable& TestTable::global() {
    static TestTable table;
    return table;
}

void TestTable::clear() {
    rows.clear();
    reserved.clear();
    cancelledPrimes = 0;
    lastId_ = 0;
}

ui::Level TestTable::PrimeRecord(bool keepBuffer) {
    TestRecord& record = TestBuffer();
    if (!keepBuffer)
        record = TestRecord{};
    runtime::setText(record.Kind, "Annual");
    // A cancelled number is not reused: after clear() the first prime gets 1, and if that one is
    // cancelled the next still gets 2.
    record.Id = ++lastId_;
    reserved.push_back(record.Id);
    return ui::Level::Benign;
}

void TestTable::CancelPrime() {
    reserved.erase(std::remove(reserved.begin(), reserved.end(), TestBuffer().Id), reserved.end());
    ++cancelledPrimes;
}

ui::Level TestTable::Insert() {
    const TestRecord& record = TestBuffer();
    // A duplicate name leaves the table and the reserved number untouched, so the user can correct
    // the name and try again.
    if (find(runtime::text(record.Name))) {
        ui::dialogs().message("Creating this record would create a duplicate entry.", "Record Not Added",
                              ui::Icon::Exclamation);
        return ui::Level::Notify;
    }
    rows.push_back(record);
    reserved.erase(std::remove(reserved.begin(), reserved.end(), record.Id), reserved.end());
    return ui::Level::Benign;
}

ui::Level TestTable::Update() {
    const TestRecord& record = TestBuffer();
    for (TestRecord& row : rows)
        if (row.Id == record.Id) {
            row = record;
            return ui::Level::Benign;
        }
    return ui::Level::Notify;
}

ui::Level TestTable::Delete() {
    const auto before = rows.size();
    std::erase_if(rows, [id = TestBuffer().Id](const TestRecord& row) { return row.Id == id; });
    // Notify means that no row had this Id.
    return rows.size() < before ? ui::Level::Benign : ui::Level::Notify;
}

const TestRecord* TestTable::find(std::string_view name) const {
    for (const TestRecord& row : rows)
        if (runtime::compareClipped(runtime::text(row.Name), name) == 0)
            return &row;
    return nullptr;
}

} // namespace uitest
