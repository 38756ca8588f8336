#pragma once
// An organiser form on which one record is added, changed or deleted, on its caller's thread with the record
// handed over in its buffer; started with no request it adds a new one. The record's relation is the primary
// file; fields marked required are checked on OK; the tabs are grey.

#include "desktop/ColourTabClass.h"
#include "desktop/ReqFldClass.h"
#include "organiser/FileWindow.h"
#include "ui/RelationPrimaryFile.h"

#include <QTabWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace organiser {

class RecordForm : public FileWindow {
public:
    struct Titles {
        std::string_view insert;
        std::string_view change;
    };

    RecordForm(std::string procedure, Titles titles);
    ~RecordForm() override;

protected:
    // The caller's request (a new record when none came) and the window manager's own start.
    ui::Level StartForm();
    // The record's relation as the primary file, the buffer primed for the request.
    ui::Level PrimeForm(runtime::RelationManager& relation);
    template <class Form> void OpenForm(Form& form) {
        Open(form);
        SetOkControl(form.OkButton);
        SetCancelControl(form.CancelButton);
    }
    void InitRequired();
    // The last steps of Init, after the fields are bound and the required ones named: the title for the request,
    // the tabs, the history of the fields, the smallest size, and the first field selected.
    void ShowForm(std::vector<QWidget*> history, int minimumWidth, int minimumHeight, QWidget* first);

    ui::Level Kill() override;

    desktop::ReqFldClass required_;
    desktop::ColourTabClass colourTabs_;

private:
    Titles titles_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
};

} // namespace organiser
