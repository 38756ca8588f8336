#pragma once
// A small in-memory file for window tests: records of the current logical thread's buffer, written through the
// primary-file interface as a file manager would, with reserved auto-numbers.

#include "ui/WindowManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uitest {

struct TestRecord {
    std::int32_t Id = 0;
    char Name[20]{};
    char Kind[10]{};
    std::uint8_t Active = 0;
    std::int32_t Date = 0;
    std::string Note;
};

// The record buffer of the current logical thread.
TestRecord& TestBuffer();

class TestTable : public ui::PrimaryFile {
public:
    static TestTable& global();
    void clear();

    ui::Level PrimeRecord(bool keepBuffer) override;
    void CancelPrime() override;
    ui::Level Insert() override;
    ui::Level Update() override;
    ui::Level Delete() override;

    const TestRecord* find(std::string_view name) const;

    std::vector<TestRecord> rows;
    std::vector<std::int32_t> reserved;
    int cancelledPrimes = 0;

private:
    std::int32_t lastId_ = 0;
};

} // namespace uitest
