/*
 * Reads a view as report rows, keeping its last error code and filling a row only after a
 * successful read.
 */
#include "print/ReportSource.h"

namespace print {

bool ViewReportSource::Reset() {
    error_ = view_.Reset();
    return error_ == runtime::ErrorCode::NoError;
}

bool ViewReportSource::Next(ReportRow& row) {
    error_ = view_.Next();
    if (error_ != runtime::ErrorCode::NoError)
        return false;
    fill_(row);
    return true;
}

} // namespace print
