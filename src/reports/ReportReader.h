#pragma once
// The rows of a report read from one data file of the report's own logical thread: a view in a key order
// (which leaves out the rows the key leaves out), optionally ranged on the key's leading values and limited by a
// filter expression over the file's fields, its memos and the report's own values. Each row read is made into the
// printed row at once, from the thread's own record buffer, so nothing another thread writes reaches it.

#include "common/StandardWarning.h"
#include "data/QvFileSet.h"
#include "print/ReportSource.h"
#include "runtime/Expression.h"
#include "runtime/ExpressionBindings.h"
#include "runtime/FixedText.h"
#include "runtime/View.h"

#include <functional>
#include <memory>
#include <string>

namespace reports {

class ReportReader {
public:
    enum class Read { Row, End, Failed };
    virtual ~ReportReader() = default;
    // Opens the file and the view; false (the user told) when either fails.
    virtual bool Open() = 0;
    virtual Read Next(print::ReportRow& row) = 0;
    // The rows of the file, for the progress bar (the filter is not counted).
    virtual std::int64_t Expected() = 0;
    virtual void Close() = 0;
};

template <class Record> class FileReader final : public ReportReader {
public:
    using Fill = std::function<void(const Record&, const runtime::DataFile&, print::ReportRow&)>;
    // Names the report's own values may bind for the filter.
    using Bind = std::function<void(runtime::ExpressionBindings&)>;

    FileReader(data::QvFileSet& files, int key, std::string filter, Fill fill, Bind bind = {})
        : files_(files), key_(key), filter_(std::move(filter)), fill_(std::move(fill)), bind_(std::move(bind)) {}
    ~FileReader() override { Close(); }

    // Only the rows whose leading key values equal those in the record buffer when the view opens.
    void SetRange(std::size_t parts, std::function<void(Record&)> values) {
        rangeParts_ = parts;
        rangeValues_ = std::move(values);
    }

    bool Open() override {
        auto& access = files_.template Access<Record>();
        if (access.Open() != 0)
            return false;
        opened_ = true;
        auto& file = static_cast<runtime::SqliteFile&>(files_.template File<Record>());
        file.send("QUICKSCAN=on");
        view_ = std::make_unique<runtime::View>(file);
        view_->SetOrder(key_);
        if (!runtime::clip(filter_).empty()) {
            access.BindFields(bindings_);
            if (bind_)
                bind_(bindings_);
            expression_ = runtime::Expression::compile(filter_, bindings_, &files_.clock());
            if (!expression_.valid()) {
                runtime::FileErrorState error;
                error.code = runtime::ErrorCode::DriverError;
                error.driverMessage = expression_.error().describe();
                engine::StandardWarningNoText(engine::warning::ViewOpenError, error);
                return false;
            }
            view_->SetFilter([this] { return expression_.test().value_or(false); });
        }
        if (rangeParts_) {
            rangeValues_(files_.template record<Record>());
            view_->SetRange(rangeParts_);
        }
        if (view_->Reset() != runtime::ErrorCode::NoError) {
            engine::StandardWarningNoText(engine::warning::ViewOpenError, view_->error());
            return false;
        }
        return true;
    }

    Read Next(print::ReportRow& row) override {
        const runtime::ErrorCode code = view_->Next();
        if (code == runtime::ErrorCode::RecordNotAvailable)
            return Read::End;
        if (code != runtime::ErrorCode::NoError) {
            engine::StandardWarning(engine::warning::RecordRetrievalError,
                                    files_.template Access<Record>().DisplayName(), view_->error());
            return Read::Failed;
        }
        fill_(files_.template record<Record>(), files_.template File<Record>(), row);
        return Read::Row;
    }

    std::int64_t Expected() override { return view_ ? view_->Records() : 0; }

    void Close() override {
        view_.reset();
        if (opened_) {
            files_.template File<Record>().send("QUICKSCAN=off");
            files_.template Access<Record>().Close();
            opened_ = false;
        }
    }

private:
    data::QvFileSet& files_;
    int key_;
    std::string filter_;
    Fill fill_;
    Bind bind_;
    runtime::ExpressionBindings bindings_;
    runtime::Expression expression_;
    std::unique_ptr<runtime::View> view_;
    std::size_t rangeParts_ = 0;
    std::function<void(Record&)> rangeValues_;
    bool opened_ = false;
};

} // namespace reports
