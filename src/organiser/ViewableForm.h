#pragma once
// An organiser form over one record handed over in its file's buffer, on its caller's thread: added, changed,
// viewed (a change with nothing to change, Close only) or deleted (shown read-only, OK confirms). The title tells
// which; the files it opened are closed on its way out.

#include "organiser/FileWindow.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace organiser {

class ViewableForm : public FileWindow {
public:
    struct Titles {
        std::string_view insert;
        std::string_view change; // to view: "View" in place of its first word
        std::string_view remove; // empty: a delete keeps the window's own title
    };

    ViewableForm(std::string procedure, Titles titles) : FileWindow(std::move(procedure)), titles_(titles) {}

protected:
    // The caller's request read (view and delete as above, none a new record), then the window manager's start.
    ui::Level StartViewable() { return InitRecordForm(view_, delete_); }
    // The title for the request; to view or delete, every field read-only (and the controls given disabled) with
    // the focus on Cancel. Answers whether the form is read-only.
    bool ShowRequest(std::vector<QWidget*> alsoDisable = {});

    bool view_ = false;
    bool delete_ = false;

private:
    Titles titles_;
};

} // namespace organiser
