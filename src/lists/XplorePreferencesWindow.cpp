/*
 * Shows the graph's colours and legend font in a window and lets the user reorder, reset or change
 * them. It works on the caller's preferences object by reference, so each change is in that object
 * at once, and nothing here writes it to a file. Init fills the controls from the object;
 * afterwards TakeAccepted changes the object first and then redraws from it, so the display
 * follows the data.
 */
#include "lists/XplorePreferencesWindow.h"

#include "lists/XploreColours.h"
#include "lists/XplorePreferences.h"
#include "lists/XploreQtDialogs.h"

#include <QApplication>
#include <QStyle>

namespace lists {

namespace {
constexpr int MinimumWidthUnits = 150;
constexpr int MinimumHeightUnits = 200;
} // namespace

XplorePreferencesWindow::XplorePreferencesWindow(XplorePreferences& preferences)
    : WindowManager(std::string(XplorePreferencesWindowProcedure)), preferences_(preferences) {}

ui::Level XplorePreferencesWindow::Init() {
    // Any level but Benign from the base ends the start here, before the form is opened.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    form_.UpButton->setIcon(Window()->style()->standardIcon(QStyle::SP_ArrowUp));
    form_.DownButton->setIcon(Window()->style()->standardIcon(QStyle::SP_ArrowDown));
    showColours(0);
    showFont();
    SetOkControl(form_.OkButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Select(form_.GraphColors);
    return ui::Level::Benign;
}

// Rebuilds the whole list from the preferences. Clearing it loses the selection, so the caller
// passes the row to select afterwards.
void XplorePreferencesWindow::showColours(int row) {
    QListWidget* list = form_.GraphColors;
    list->clear();
    for (int i = 0; i < int(preferences_.colours.size()); ++i)
        list->addItem(new QListWidgetItem(QIcon(ColourSwatch(preferences_.ColourValue(i))),
                                          QString::fromStdString(preferences_.colours[std::size_t(i)])));
    list->setCurrentRow(row);
}

void XplorePreferencesWindow::showFont() {
    // The name followed at once by the size, then " pt " and the style's name, in that font.
    const ListFont font{preferences_.fontName, preferences_.fontSize, preferences_.fontColour, preferences_.fontStyle};
    form_.FontLabel->setText(QString::fromStdString(preferences_.fontName) + QString::number(preferences_.fontSize) +
                             QStringLiteral(" pt ") + QString::fromStdString(FontStyleName(preferences_.fontStyle)));
    form_.FontLabel->setFont(ListFontOf(font));
}

ui::Level XplorePreferencesWindow::TakeAccepted() {
    // Read before any redraw, because showColours clears the list; it is -1 when no row is
    // selected.
    const int row = form_.GraphColors->currentRow();
    if (Field() == form_.UpButton || Field() == form_.DownButton) {
        const bool up = Field() == form_.UpButton;
        // The selection follows the moved colour, so repeated presses carry it along: moving row 3
        // up swaps it with row 2 and then selects row 2. A refused move only beeps.
        if (!(up ? preferences_.MoveUp(row) : preferences_.MoveDown(row)))
            QApplication::beep();
        else
            showColours(up ? row - 1 : row + 1);
    } else if (Field() == form_.ResetButton) {
        preferences_.ResetColours();
        // With no row selected, -1 becomes 0 and the first colour is selected.
        showColours(std::max(row, 0));
    } else if (Field() == form_.ChangeFontButton) {
        const ListFont now{preferences_.fontName, preferences_.fontSize, preferences_.fontColour,
                           preferences_.fontStyle};
        // An empty result leaves the font and its label as they were.
        if (const std::optional<ListFont> font = xploreDialogs().Font(LegendFontTitle, now)) {
            preferences_.fontName = font->name;
            preferences_.fontSize = font->point;
            preferences_.fontStyle = font->style;
            showFont();
        }
    }
    // The base handling runs for every control, after the buttons' own work above.
    return WindowManager::TakeAccepted();
}

} // namespace lists
