/*
 * Turns the request and the view and delete flags into a window title and, when either flag is
 * set, a read-only form.
 */
#include "organiser/ViewableForm.h"

#include "ui/Controls.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace organiser {

bool ViewableForm::ShowRequest(std::vector<QWidget*> alsoDisable) {
    std::string title;
    if (Request() == ui::InsertRecord)
        title = titles_.insert;
    else if (Request() == ui::ChangeRecord)
        title = view_ ? ui::ViewTitle(titles_.change) : std::string(titles_.change);
    else if (Request() == ui::DeleteRecord)
        title = titles_.remove;
    // Empty for a delete given no title, or any other request: the window keeps its own.
    if (!title.empty())
        Window()->setWindowTitle(QString::fromStdString(title));
    if (!view_ && !delete_)
        return false;
    SetViewOnly(delete_, std::move(alsoDisable));
    Select(CancelControl());
    return true;
}

} // namespace organiser
