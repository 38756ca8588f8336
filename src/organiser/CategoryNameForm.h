#pragma once
// The form on which one category of a one-field category file (a name of 20 characters) is added, renamed, deleted
// or viewed, on its caller's thread with the file's buffer handed over. What renaming or deleting a category in use
// does is the file's relation's rule; an empty name is accepted once.

#include "data/ThreadFiles.h"
#include "desktop/ReqFldClass.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/ViewableForm.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "ui/Controls.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"

#include <QTabWidget>

#include <memory>
#include <string>
#include <string_view>

namespace organiser {

struct CategoryFormTexts {
    std::string_view procedure;
    std::string_view insertTitle;
    std::string_view changeTitle;
};

template <class Record, auto Name, class Form> class CategoryNameForm : public ViewableForm {
public:
    explicit CategoryNameForm(const CategoryFormTexts& texts)
        : ViewableForm(std::string(texts.procedure), {texts.insertTitle, texts.changeTitle, {}}) {}

protected:
    static constexpr int MinimumWidth = 176;
    static constexpr int MinimumHeight = 54;

    ui::Level Init() override {
        if (ui::Level level = StartViewable(); level != ui::Level::Benign)
            return level;
        data::QvFileSet& files = data::ThreadFiles();
        if (files.Relate<Record>().Open() != runtime::Level::Benign)
            return ui::Level::Fatal;
        FilesOpened();
        primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<Record>());
        SetPrimary(primary_.get());
        if (PrimeUpdate() != ui::Level::Benign)
            return ui::Level::Fatal;
        Open(form_);
        SetOkControl(form_.OkButton);
        SetCancelControl(form_.CancelButton);
        Bind(form_.CategoryEntry, ui::TextField(files.record<Record>().*Name));
        SetHistory(HistoryKey, {form_.CategoryEntry});
        SaveHistory();
        required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
        ShowRequest();
        SetMinimumSize(MinimumWidth, MinimumHeight);
        KeepControlsShown(Window());
        return ui::Level::Benign;
    }

    ui::Level Kill() override {
        required_.Kill();
        return ViewableForm::Kill();
    }

    void CloseFiles() override { data::ThreadFiles().Relate<Record>().Close(); }

    ui::Level TakeCompleted() override {
        data::QvFileSet& files = data::ThreadFiles();
        if ((Request() == ui::InsertRecord || Request() == ui::ChangeRecord) &&
            runtime::clip(runtime::text(files.record<Record>().*Name)).empty() && blankNameTaken()) {
            // Empty names are kept out of the key; the form keeps them unique as the key does the others.
            files.Access<Record>().Throw(runtime::Msg::DuplicateKey);
            Select(form_.CategoryEntry);
            return ui::Level::Notify;
        }
        return ViewableForm::TakeCompleted();
    }

private:
    // Another row with an empty name than the one being changed.
    bool blankNameTaken() {
        data::QvFileSet& files = data::ThreadFiles();
        runtime::DataFile& file = files.File<Record>();
        Record& record = files.record<Record>();
        const runtime::DataFile::Snapshot kept = file.saveBuffer();
        const runtime::Position own = file.position();
        bool taken = false;
        // Rows with an empty name stand outside the key: look for one in file order (the file is small).
        if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (!taken && file.next() == runtime::ErrorCode::NoError)
                taken = runtime::clip(runtime::text(record.*Name)).empty() &&
                        (Request() == ui::InsertRecord || file.position().row != own.row);
        file.restoreBuffer(kept);
        return taken;
    }

    Form form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
};

} // namespace organiser
