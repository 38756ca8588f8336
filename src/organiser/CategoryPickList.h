#pragma once
// The pick list of a one-field category file, on its caller's thread, opening on its first row or, where the
// caller hands a name over, on that row (or the nearest after it). Called to select it leaves the chosen row in the
// buffer with RequestCompleted; Cancel answers RequestCancelled and leaves the buffer as it was. Started otherwise it
// is a single-instance list.

#include "data/ThreadFiles.h"
#include "organiser/ListWindow.h"

#include <string>
#include <string_view>

namespace organiser {

struct CategoryPickTexts {
    std::string_view procedure;
    std::string_view field; // the name column's field, "CLC:Category"
    int key;                // the name key
    bool opensOnBuffer = false;
};

template <class Record, class Form> class CategoryPickList : public ListWindow {
public:
    explicit CategoryPickList(const CategoryPickTexts& texts)
        : ListWindow(std::string(texts.procedure)), texts_(texts) {}

    ui::BrowseClass& Browse() { return browse_; }

protected:
    static constexpr int MinimumWidth = 157;
    static constexpr int MinimumHeight = 130;

    ui::Level Init() override {
        if (ui::Level level = StartList(); level != ui::Level::Benign)
            return level;
        data::QvFileSet& files = data::ThreadFiles();
        kept_ = files.record<Record>();
        if (files.Relate<Record>().Open() != runtime::Level::Benign)
            return ui::Level::Fatal;
        FilesOpened();
        if (!OpenList(form_, browse_, files.File<Record>(), MinimumWidth, MinimumHeight))
            return ui::Level::Fatal;
        SetCancelControl(form_.CancelButton);
        FollowTabs(form_.Sheet, form_.List);
        browse_.AddField(texts_.field);
        browse_.AddSortOrder(texts_.key, ui::StepKind::String);
        browse_.AddLocator(ui::LocatorKind::Step);
        OfferSelect(browse_, form_.SelectButton);
        if (Request() == ui::SelectRecord && texts_.opensOnBuffer)
            browse_.ResetFromBuffer(); // opens on the category the caller typed
        Select(form_.List);
        return ui::Level::Benign;
    }

    ui::Level Kill() override {
        // Left without a choice: the caller's value stays.
        if (Response() != ui::RequestCompleted)
            data::ThreadFiles().record<Record>() = kept_;
        return ListWindow::Kill();
    }

    void CloseFiles() override { data::ThreadFiles().Relate<Record>().Close(); }

    ui::Level TakeAccepted() override {
        if (Field() == form_.CancelButton) {
            SetResponse(ui::RequestCancelled);
            Close();
            return ui::Level::Benign;
        }
        return ListWindow::TakeAccepted();
    }

private:
    CategoryPickTexts texts_;
    Form form_;
    desktop::KTBrowseClass browse_;
    Record kept_{};
};

} // namespace organiser
