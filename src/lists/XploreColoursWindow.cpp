/*
 * Offers the colour table in four drop lists and hands the complete set of colours to apply_
 * whenever a list is accepted or the reset button is used. lists() returns the boxes in the order
 * of the Colours array, so one index serves both a box and its colour. Init fills and preselects
 * the boxes, and TakeAccepted then compares the accepted field with them.
 */
#include "lists/XploreColoursWindow.h"

#include "lists/XploreColours.h"
#include "lists/XploreQtDialogs.h"

namespace lists {

namespace {
constexpr int MinimumWidthUnits = 180;
constexpr int MinimumHeightUnits = 64;
} // namespace

XploreColoursWindow::XploreColoursWindow(std::string_view caption, Colours colours,
                                         std::function<void(const Colours&)> apply)
    : WindowManager(std::string(XploreColoursWindowProcedure)), caption_(caption), colours_(colours),
      apply_(std::move(apply)) {}

std::array<QComboBox*, 4> XploreColoursWindow::lists() const {
    return {form_.NormalTextList, form_.NormalBackgroundList, form_.SelectedTextList, form_.SelectedBackgroundList};
}

ui::Level XploreColoursWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    if (!caption_.empty())
        Window()->setWindowTitle(QString::fromStdString(caption_));
    const std::array<QComboBox*, 4> boxes = lists();
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        for (const NamedColour& colour : ColourNames)
            boxes[n]->addItem(QIcon(ColourSwatch(colour.value)),
                              QString::fromUtf8(colour.name.data(), qsizetype(colour.name.size())), colour.value);
        // A value not in the table selects no name.
        boxes[n]->setCurrentIndex(boxes[n]->findData(colours_[n]));
    }
    SetOkControl(form_.OkButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Select(form_.NormalBackgroundList);
    return ui::Level::Benign;
}

ui::Level XploreColoursWindow::TakeAccepted() {
    const std::array<QComboBox*, 4> boxes = lists();
    if (Field() == form_.ResetButton) {
        colours_.fill(NoColour);
        // Index 0 is "None" because Init adds the names in table order. Reordering ColourNames
        // would make this show a colour other than the NoColour just stored.
        for (QComboBox* box : boxes)
            box->setCurrentIndex(0);
        apply_(colours_);
    }
    for (std::size_t n = 0; n < boxes.size(); ++n)
        if (Field() == boxes[n]) {
            // A text that is not in the table leaves the colour as it was, so a value without a
            // name is kept.
            ColorStringToLong(boxes[n]->currentText().toStdString(), colours_[n]);
            apply_(colours_);
        }
    return WindowManager::TakeAccepted();
}

} // namespace lists
