/*
 * Turns the lines of a CSV file into new rows of one data file. Open learns the columns from the
 * first two lines and stays on the first, whose fields become the samples; Auto, Assign, Unassign
 * and SetPicture then settle which column fills which target and how its text is read. Run rewinds
 * the same engine and passes each line through mapLine into a CsvRecord, whose Add writes the row,
 * all inside one transaction. The engine's read position is shared: Next moves it for display, Run
 * starts again from the top, and Close comes last.
 */
#include "reports/CsvImport.h"

#include "common/OpenDataFile.h"
#include "reports/CsvExport.h"
#include "runtime/FixedText.h"
#include "runtime/KeysBuiltAfter.h"
#include "runtime/LargerPageCache.h"
#include "runtime/Picture.h"
#include "runtime/SqliteFile.h"
#include "runtime/SqliteSchema.h"
#include "runtime/Time.h"
#include "runtime/Transaction.h"
#include "schedule/ScheduleChanged.h"
#include "schedule/TaskWords.h"

#include <algorithm>
#include <utility>

namespace reports {

namespace {

constexpr int LockWaitSeconds = 30;
constexpr std::int64_t DeferKeysAfter = 1000; // lines added before the rest of the file is estimated

// Cuts spaces at the end only: a text of nothing but spaces becomes empty, while leading spaces
// stay and count in comparisons.
std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

} // namespace

CsvImport::CsvImport(CsvFile file, data::QvFileSet& files, ui::Dialogs& dialogs)
    : table_(CsvTable(file)), files_(files), dialogs_(dialogs), engine_(dialogs) {
    engine_.CSVStrictQuoting(table_.addError);
    // Targets follow the order of the table's columns, so one index serves targets_,
    // table_.columns and CsvRecord::Set alike.
    for (const CsvColumn& column : table_.columns)
        targets_.push_back({std::string(column.label), -1});
}

std::string CsvImport::TypeText(std::string_view picture) {
    if (CsvEngine::IsText(picture))
        return std::string(TextType);
    if (CsvEngine::IsNumber(picture))
        return std::string(NumberType);
    // A picture that is neither text nor number, such as a date's, is shown as it is.
    return std::string(trimRight(picture));
}

bool CsvImport::Open(std::string_view name) {
    // A column the header names the task type holds one in every line, or the file is refused as it opens. (Dates
    // and times wait for the run: their picture is the user's to choose first.)
    engine_.CSVLineCheck([this, header = true, typeColumn = std::string::npos](const std::vector<std::string>& fields,
                                                                               std::size_t& column) mutable {
        // The first line handed to the check is taken as the header and only searched for the
        // column; the exchange clears the flag, so later lines go on to the value test.
        if (std::exchange(header, false)) {
            const auto named = std::find_if(fields.begin(), fields.end(),
                                            [](const std::string& field) { return trimRight(field) == TaskTypeLabel; });
            if (table_.file == CsvFile::Schedule && named != fields.end())
                typeColumn = std::size_t(named - fields.begin());
            return std::string();
        }
        // npos is no smaller than any field count, so this one test covers both a file without the
        // column and a line too short to reach it.
        if (typeColumn >= fields.size())
            return std::string();
        column = typeColumn + 1;
        return valueFault(TaskTypeLabel, {}, fields[typeColumn]);
    });
    size_ = engine_.CSVOpenImportFile(name);
    if (size_ == 0)
        return false;
    if (engine_.CSVReadLine() == 0) {
        engine_.CSVCloseImportFile();
        return false;
    }
    columns_.clear();
    // The first line alone fixes how many columns there are; mapLine and samples stop at that
    // count, so extra fields in later lines are ignored.
    for (int n = 1; engine_.CSVNextField() != CsvFieldKind::None; ++n)
        columns_.push_back(
            {"Field_" + std::to_string(n), std::string(TextType), engine_.Field(), std::string(TextPicture)});
    // The second line decides each column's kind, since a header's names say nothing about it.
    // With "Ann",42 there, the first column stays text and the second becomes Numeric with
    // NumberPicture. Columns the line does not reach, or a file of one line, stay text.
    if (engine_.CSVReadLine() != 0) {
        for (CsvImportColumn& column : columns_) {
            const CsvFieldKind kind = engine_.CSVNextField();
            if (kind == CsvFieldKind::None)
                break;
            if (kind == CsvFieldKind::Unquoted) {
                column.picture = std::string(NumberPicture);
                column.typeText = std::string(NumberType);
            }
        }
    }
    // The look at the second line moved the reader on. Going back and reading the first line again
    // makes the reader agree with the samples, so the first Next shows the second line.
    engine_.CSVRewind(true);
    engine_.CSVReadLine();
    recordNumber_ = 1;
    Auto();
    return true;
}

void CsvImport::samples() {
    for (CsvImportColumn& column : columns_) {
        if (engine_.CSVNextField() == CsvFieldKind::None)
            break;
        column.sample = engine_.Field();
    }
}

bool CsvImport::Next() {
    if (engine_.CSVReadLine() == 0)
        return false;
    ++recordNumber_;
    samples();
    return true;
}

// Labels are compared with the samples, so header names are found only while the first line is the
// one shown. Targets that already have a column keep it, and for the others the leftmost matching
// column wins.
void CsvImport::Auto() {
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        if (targets_[t].column >= 0)
            continue;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (trimRight(columns_[c].sample) != trimRight(targets_[t].label))
                continue;
            targets_[t].column = static_cast<int>(c);
            // Dates and times come back from their text, not as the numbers the text would read as.
            if (!table_.columns[t].importPicture.empty())
                SetPicture(c, std::string(table_.columns[t].importPicture));
            break;
        }
    }
    stripHeader = true;
}

// Only the target's own link changes, so one column may serve several targets. An index out of
// range is ignored.
void CsvImport::Assign(std::size_t target, std::size_t column) {
    if (target < targets_.size() && column < columns_.size())
        targets_[target].column = static_cast<int>(column);
}

void CsvImport::Unassign(std::size_t target) {
    if (target < targets_.size())
        targets_[target].column = -1;
}

// A blank picture leaves the column as it was, so a caller can pass on an empty answer unchecked.
void CsvImport::SetPicture(std::size_t column, std::string picture) {
    if (column >= columns_.size() || trimRight(picture).empty())
        return;
    // Must come before the move below, which leaves picture without dependable contents.
    columns_[column].typeText = TypeText(picture);
    columns_[column].picture = std::move(picture);
}

bool CsvImport::AnyAssigned() const {
    return std::any_of(targets_.begin(), targets_.end(), [](const CsvImportTarget& t) { return t.column >= 0; });
}

std::string CsvImport::valueFault(std::string_view label, std::string_view picture, std::string_view text) const {
    const std::string_view value = runtime::clip(text);
    std::string shown(runtime::fitUtf8(value, ShownValueBytes));
    if (shown.size() < value.size())
        shown += "...";
    shown = "\"" + shown + "\"";
    // A task type is matched against the list of words whatever the column's picture, and before
    // the test for blanks: unlike a blank date or time, a blank type passes only if the list holds
    // such a word.
    if (table_.file == CsvFile::Schedule && label == TaskTypeLabel) {
        for (std::string_view word : tasks::TaskTypes)
            if (value == word)
                return {};
        return shown + " is not a task type";
    }
    if (value.empty())
        return {};
    const runtime::Picture read = runtime::Picture::parse(runtime::clip(picture));
    if (read.kind() == runtime::PictureKind::Date && read.deformat(value) == 0)
        return shown + " is not a date";
    if (read.kind() == runtime::PictureKind::Time) {
        const double time = read.deformat(value);
        // The range runs from 1 to kDay with both ends included, so a result of 0 is refused too.
        if (time < 1 || time > runtime::kDay)
            return shown + " is not a time of day";
    }
    return {};
}

bool CsvImport::mapLine(CsvRecord& record, std::string& error, std::size_t& column) {
    column = 0;
    record.Clear();
    // Faults of the whole line are settled before a field is taken, with column left at 0 so that
    // the message names the line alone.
    if (engine_.TooLong()) {
        error = "The line is longer than " + std::to_string(CsvEngine::MaxLineBytes) + " bytes";
        return false;
    }
    if (engine_.Unclosed()) {
        error = "A quoted field has no closing quote";
        return false;
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // A line with fewer fields than columns is accepted; the targets of the absent ones keep
        // what Clear left in the record.
        if (engine_.CSVNextField() == CsvFieldKind::None)
            break;
        for (std::size_t t : targetsOf_[c]) {
            if (error = valueFault(table_.columns[t].label, columns_[c].picture, engine_.Field()); !error.empty()) {
                // Counted from 1 for the message. When Set fails instead, column stays 0 and only
                // the line is named.
                column = c + 1;
                return false;
            }
            engine_.CSVDeformatField(columns_[c].picture);
            if (!record.Set(t, engine_.Field(), error))
                return false;
        }
    }
    if (table_.file == CsvFile::Schedule) {
        data::SCHEDULE& task = files_.record<data::SCHEDULE>();
        // A warning time without its date is dropped. This waits until the loop is done because
        // the file may hold the two columns in either order.
        if (task.AdvanceWarnDate == 0)
            task.AdvanceWarnTime = 0;
    }
    return true;
}

CsvImport::Outcome CsvImport::fail(std::string text, std::string_view caption) {
    failure_ = std::move(text);
    dialogs_.message(failure_, caption, ui::Icon::Exclamation);
    return Outcome::Failed;
}

CsvImport::Outcome CsvImport::Run() {
    added_ = 0;
    failure_.clear();
    // Turns the links round, from target to column into column to targets, because mapLine meets
    // the fields in file order. Targets 0 and 3 both on column 2 give targetsOf_[2] = {0, 3}.
    targetsOf_.assign(columns_.size(), {});
    for (std::size_t t = 0; t < targets_.size(); ++t)
        if (targets_[t].column >= 0 && std::size_t(targets_[t].column) < columns_.size())
            targetsOf_[std::size_t(targets_[t].column)].push_back(t);
    CsvRecord record(table_, files_);
    runtime::DataFile& file = record.File();
    runtime::DataFile& steps = files_.File<data::SCRIPTING>();
    const bool withSteps = table_.file == CsvFile::Schedule;
    if ((!file.isOpen() && !engine::OpenDataFile(file)) ||
        (withSteps && !steps.isOpen() && !engine::OpenDataFile(steps)))
        return Outcome::Failed;

    // Every line is checked as it is added, all in one transaction: a bad line, a failed add or Cancel rolls the
    // whole import back, so the data is either all there or as it was.
    runtime::Transaction transaction;
    // A task's script steps go to a second file, which joins the same transaction so that a task
    // and its steps are kept or undone together.
    std::vector<runtime::DataFile*> files{&file};
    if (withSteps)
        files.push_back(&steps);
    if (const runtime::ErrorCode code = transaction.begin(files, LockWaitSeconds); code != runtime::ErrorCode::NoError)
        return fail("Error #" + std::to_string(static_cast<int>(code)) + " - " + transaction.error().cause() +
                        ". Nothing was imported.",
                    table_.addError);
    // One transaction holds every new row: a cache big enough for the file's pages keeps SQLite from spilling and
    // re-reading them before the commit.
    const runtime::LargerPageCache cache(files);
    std::unique_ptr<ui::Progress> progress = dialogs_.openProgress(ProgressTitle, CsvExport::StartText);
    // Undoes the rows before showing the message, so the transaction is not held open while the
    // user reads it. The text must be built while the engine still stands on the faulty line.
    auto giveUp = [&](std::string text, std::size_t column = 0) {
        transaction.rollback();
        added_ = 0;
        progress.reset();
        const std::string where = column == 0 ? std::string() : ", column " + std::to_string(column);
        return fail("Line " + std::to_string(engine_.LineNumber()) + where + ": " + text +
                        std::string(CsvEngine::NothingImported),
                    table_.addError);
    };
    // Next may have left the reader anywhere, so the run starts from the top whatever line is on
    // show.
    engine_.CSVRewind(true);
    std::int64_t bytes = 0;
    if (stripHeader)
        bytes += engine_.CSVReadLine();
    record.StartNumbering();
    // Taken before the first Add, so it counts only the rows that were there already.
    const std::int64_t existing = file.records();
    runtime::KeysBuiltAfter keys;
    int shown = 0;
    for (bool more = true; more;) {
        for (int n = 0; n < LinesPerStep; ++n) {
            const std::int64_t taken = engine_.CSVReadLine();
            // The end of the file leaves the inner loop only: the percentage and Cancel are looked
            // at once more before the commit.
            if (taken == 0) {
                more = false;
                break;
            }
            bytes += taken;
            std::string error;
            std::size_t column = 0;
            if (!mapLine(record, error, column))
                return giveUp(error, column);
            if (record.Add() != runtime::ErrorCode::NoError) {
                const runtime::FileErrorState state = record.AddError();
                return giveUp("Error #" + std::to_string(static_cast<int>(state.code)) + " - " + state.cause());
            }
            ++added_;
        }
        // Once the first lines tell how long a line is, the size of the file tells roughly how many follow.
        if (!keys.active() && added_ >= DeferKeysAfter) {
            // With 1000 rows from the first 100000 bytes of a 1000000-byte file, about 1000 *
            // 1000000 / 100000 - 1000 = 9000 are still to come. Keys are dropped only if that
            // exceeds the existing rows, as those must be indexed again as well.
            const std::int64_t expected = added_ * size_ / std::max<std::int64_t>(bytes, 1) - added_;
            if (expected >= runtime::KeysBuiltAfter::MinimumRows && expected > existing)
                keys.drop(files);
        }
        const int percent =
            static_cast<int>(std::min<std::int64_t>(100, bytes * 100 / std::max<std::int64_t>(size_, 1)));
        // The window is touched only when the whole percentage changes, not after every step of
        // LinesPerStep lines.
        if (progress && percent != shown) {
            shown = percent;
            progress->setText(PercentCompleted(percent));
            progress->setPercent(percent);
        }
        if (progress && progress->cancelled()) {
            transaction.rollback();
            added_ = 0;
            return Outcome::Cancelled;
        }
    }
    // Has to come before the commit, so that a failure to build the keys can still undo the rows
    // and the dropping of the keys with them.
    if (runtime::FileErrorState state; !keys.build(state)) {
        transaction.rollback();
        added_ = 0;
        progress.reset();
        return fail("Error #" + std::to_string(static_cast<int>(state.code)) + " - " + state.cause() +
                        ". Nothing was imported.",
                    table_.addError);
    }
    if (const runtime::ErrorCode code = transaction.commit(); code != runtime::ErrorCode::NoError) {
        added_ = 0;
        progress.reset();
        return fail("Error #" + std::to_string(static_cast<int>(code)) + " - " + transaction.error().cause() +
                        ". Nothing was imported.",
                    table_.addError);
    }
    // The open schedule lists show the new tasks at once, and the frame looks for their due moments.
    if (table_.file == CsvFile::Schedule && added_ > 0)
        engine::PostScheduleChanged(files_.globals());
    if (progress)
        progress->setText(CsvExport::DoneText);
    return Outcome::Completed;
}

void CsvImport::Close() {
    engine_.CSVCloseImportFile();
}

} // namespace reports
