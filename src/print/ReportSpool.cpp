/*
 * Keeps rows in a temporary file and reads them back in the order they were added. The file is in
 * one of two states: adding, where Next answers false, or reading, which Reset starts from the
 * first row. Adding after a Reset goes back to the end of the file, and another Reset is then
 * needed before reading.
 */
#include "print/ReportSpool.h"

namespace print {

namespace {

bool put(std::FILE* file, std::uint32_t value) {
    return std::fwrite(&value, sizeof value, 1, file) == 1;
}

bool get(std::FILE* file, std::uint32_t& value) {
    return std::fread(&value, sizeof value, 1, file) == 1;
}

} // namespace

ReportSpool::ReportSpool() : file_(std::tmpfile()) {}

ReportSpool::~ReportSpool() = default;

bool ReportSpool::Add(const ReportRow& row) {
    if (!file_)
        return false;
    // After reading, the position may be anywhere in the file; C also requires a seek between a
    // read and a write.
    if (!writing_) {
        std::fseek(file_.get(), 0, SEEK_END);
        writing_ = true;
    }
    // A row is its field count, then each field's length and bytes: "ab" and an empty field are
    // written as 2, 2, ab, 0, which takes 14 bytes.
    bool ok = put(file_.get(), std::uint32_t(row.fields.size()));
    for (const std::string& field : row.fields)
        ok = ok && put(file_.get(), std::uint32_t(field.size())) &&
             (field.empty() || std::fwrite(field.data(), 1, field.size(), file_.get()) == field.size());
    if (ok)
        ++rows_;
    return ok;
}

bool ReportSpool::Reset() {
    if (!file_)
        return false;
    std::fflush(file_.get());
    std::rewind(file_.get());
    writing_ = false;
    read_ = 0;
    return true;
}

bool ReportSpool::Next(ReportRow& row) {
    if (!file_ || writing_ || read_ >= rows_)
        return false;
    std::uint32_t fields = 0;
    if (!get(file_.get(), fields))
        return false;
    // Resizing lets the caller's row be reused, whatever number of fields it held before.
    row.fields.resize(fields);
    for (std::string& field : row.fields) {
        std::uint32_t size = 0;
        if (!get(file_.get(), size))
            return false;
        field.resize(size);
        if (size && std::fread(field.data(), 1, size, file_.get()) != size)
            return false;
    }
    ++read_;
    return true;
}

} // namespace print
