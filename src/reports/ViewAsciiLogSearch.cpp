/*
 * Prompts for the text to find: the string passed in is offered first, and the caller reads Text()
 * once Run reports completion.
 */
#include "reports/ViewAsciiLogSearch.h"

#include "ui_ViewAsciiLogSearch.h"

namespace reports {

ViewAsciiLogSearch::ViewAsciiLogSearch(std::string text)
    : WindowManager(std::string(ViewAsciiLogSearchProcedure)), text_(std::move(text)) {}

ViewAsciiLogSearch::~ViewAsciiLogSearch() = default;

ui::Level ViewAsciiLogSearch::Init() {
    // A level other than Benign is passed on before any form exists.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    form_ = std::make_unique<Ui::ViewAsciiLogSearch>();
    Open(*form_);
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    // Ties the entry to text_, the string Text() returns.
    Bind(form_->FindText, ui::TextField(text_));
    Select(form_->FindText);
    return ui::Level::Benign;
}

} // namespace reports
