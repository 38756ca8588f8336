#pragma once
// Where a report's rows come from. A report reads its rows as it draws them and keeps none: counting the pages
// and drawing them each read the rows again from the start, so a source must be able to start over.

#include "runtime/ErrorCode.h"
#include "runtime/View.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace print {

// The values of one row as the report prints them; field n of the layout is fields[n - 1].
struct ReportRow {
    std::vector<std::string> fields;
};

class ReportSource {
public:
    virtual ~ReportSource() = default;
    // Starts before the first row; false when the rows cannot be read.
    virtual bool Reset() = 0;
    // Fills row with the next row; false at the end.
    virtual bool Next(ReportRow& row) = 0;
    // How many rows to expect, for the progress bar; -1 when unknown.
    virtual std::int64_t Expected() { return -1; }
};

// The rows of a view (its order, range and filter), each made into a report row from the record buffer.
class ViewReportSource final : public ReportSource {
public:
    using Fill = std::function<void(ReportRow&)>;
    ViewReportSource(runtime::View& view, Fill fill) : view_(view), fill_(std::move(fill)) {}

    bool Reset() override;
    bool Next(ReportRow& row) override;
    std::int64_t Expected() override { return view_.Records(); }
    // Why the reading stopped: RecordNotAvailable at the end, another code when a read failed.
    runtime::ErrorCode error() const { return error_; }

private:
    runtime::View& view_;
    Fill fill_;
    runtime::ErrorCode error_ = runtime::ErrorCode::NoError;
};

// Rows from two functions of the caller.
class FunctionReportSource final : public ReportSource {
public:
    FunctionReportSource(std::function<bool()> reset, std::function<bool(ReportRow&)> next, std::int64_t expected = -1)
        : reset_(std::move(reset)), next_(std::move(next)), expected_(expected) {}

    bool Reset() override { return reset_(); }
    bool Next(ReportRow& row) override { return next_(row); }
    std::int64_t Expected() override { return expected_; }

private:
    std::function<bool()> reset_;
    std::function<bool(ReportRow&)> next_;
    std::int64_t expected_;
};

} // namespace print
