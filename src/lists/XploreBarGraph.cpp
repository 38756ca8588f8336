/*
 * Shows a column's graph in a window and copies it to the clipboard. Init fills the form and calls
 * readPreferences, which runs again after the Preferences dialog so that new colours and fonts
 * show at once. Copying spans two events: TakeAccepted hides the buttons, takes the image and
 * starts a timer, and TakeWindowEvent brings the buttons back when it fires.
 */
#include "lists/XploreBarGraph.h"

#include "lists/XploreClass.h"
#include "lists/XploreColours.h"
#include "lists/XplorePreferences.h"
#include "ui/ListModel.h"
#include "ui/WindowPositionIni.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lists {

namespace {
constexpr int MinimumWidth = 320; // dialog units
constexpr int MinimumHeight = 200;
// The graph's own size when the preferences keep none (the Preferences dialog starts from its own default).
constexpr int GraphFontSize = 12;
constexpr char FontSizeKey[] = "FontSize";

// Takes the second colour when the number does not stand for a valid one.
QColor colourOf(int bgr, const QColor& otherwise) {
    const QVariant colour = ui::ListModel::Colour(bgr);
    return colour.isValid() ? colour.value<QColor>() : otherwise;
}
} // namespace

// The graph is held by reference, so the caller must keep it alive as long as the window.
XploreBarGraph::XploreBarGraph(const XploreGraph& graph, std::string description, std::string filterLine)
    : WindowManager(Procedure), graph_(graph), description_(std::move(description)),
      filterLine_(std::move(filterLine)) {}

ui::Level XploreBarGraph::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    SetOkControl(form_.OkButton);
    form_.GraphArea->SetGraph(&graph_, description_);
    // The heading comes from the graph area's layout, so SetGraph has to run before it.
    form_.Heading->setText(QString::fromStdString(form_.GraphArea->Layout().heading));
    form_.FilterLine->setText(QString::fromStdString(filterLine_));
    readPreferences();
    Window()->showMaximized();
    form_.OkButton->setFocus();
    return ui::Level::Benign;
}

void XploreBarGraph::readPreferences() {
    const runtime::IniFile& ini = ui::WindowPositionIni::global().ini();
    const XplorePreferences preferences = XplorePreferences::Read(ini);
    std::array<QColor, XploreGraph::Colours> colours;
    for (int n = 0; n < XploreGraph::Colours; ++n) {
        // Each colour falls back on the standard one for its place, and that in turn on gray.
        int standard = -1;
        ColorStringToLong(XplorePreferences::DefaultColours[std::size_t(n)], standard);
        colours[std::size_t(n)] = colourOf(preferences.ColourValue(n), colourOf(standard, Qt::gray));
    }
    QFont font(QString::fromStdString(preferences.fontName));
    // The key is looked up directly because fontSize alone does not tell a stored size from a
    // default.
    const bool sized = !ini.get(XplorePreferences::Section, FontSizeKey).empty();
    font.setPointSize(sized && preferences.fontSize > 0 ? preferences.fontSize : GraphFontSize);
    // Keeps the weight within 100 to 900 before it becomes a QFont::Weight.
    font.setWeight(QFont::Weight(std::clamp(FontWeight(preferences.fontStyle), 100, 900)));
    font.setItalic(FontItalic(preferences.fontStyle));
    font.setUnderline(FontUnderline(preferences.fontStyle));
    form_.GraphArea->SetLook(colours, font, colourOf(preferences.fontColour, Qt::black));
}

void XploreBarGraph::showButtons(bool shown) {
    for (QWidget* button : {static_cast<QWidget*>(form_.OkButton), static_cast<QWidget*>(form_.PreferencesButton),
                            static_cast<QWidget*>(form_.ClipboardButton)})
        button->setVisible(shown);
}

void XploreBarGraph::GraphOutput() {
    QGuiApplication::clipboard()->setImage(Window()->grab().toImage());
}

ui::Level XploreBarGraph::TakeAccepted() {
    if (Field() == form_.OkButton) {
        Close();
    } else if (Field() == form_.PreferencesButton) {
        XploreClass::Preferences();
        readPreferences();
    } else if (Field() == form_.ClipboardButton) {
        // grab() paints the window as it stands, so the buttons must be hidden before GraphOutput
        // runs.
        showButtons(false);
        GraphOutput();
        SetTimer(ButtonsHidden);
    }
    return WindowManager::TakeAccepted();
}

ui::Level XploreBarGraph::TakeWindowEvent() {
    if (Event() == ui::event::Timer) {
        showButtons(true);
        form_.OkButton->setFocus();
        // Ends the timer, so that the focus is not moved to OK again on later ticks.
        SetTimer(0);
    }
    return WindowManager::TakeWindowEvent();
}

} // namespace lists
