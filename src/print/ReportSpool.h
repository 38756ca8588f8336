#pragma once
// Rows taken once and kept on disk for the report to read as often as it needs: a report counts its pages and then
// draws them, each a walk over the rows, and the data files may change between the walks (the scheduler writes
// the tasks it runs). Taking the rows into a spool first means every walk prints exactly the rows as they were
// read, and a report of any length holds one row in memory.

#include "print/ReportSource.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace print {

class ReportSpool final : public ReportSource {
public:
    // An empty spool in an unnamed temporary file (gone when the spool is).
    ReportSpool();
    ~ReportSpool() override;
    ReportSpool(const ReportSpool&) = delete;
    ReportSpool& operator=(const ReportSpool&) = delete;

    // Adds a row at the end; false when the disk refused it.
    bool Add(const ReportRow& row);
    std::int64_t Count() const { return rows_; }

    bool Reset() override;
    bool Next(ReportRow& row) override;
    std::int64_t Expected() override { return rows_; }

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    std::int64_t rows_ = 0;
    std::int64_t read_ = 0;
    bool writing_ = true;
};

} // namespace print
