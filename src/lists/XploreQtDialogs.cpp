/*
 * Runs the list commands' dialogs and turns list colours and fonts into Qt objects. The spin,
 * colours, preferences and properties windows hand changes back through the callback or object
 * they are given, while the text entry and the font choice return an optional result. ListFontOf
 * fills the font dialog, and Font does the reverse conversion on what was chosen.
 */
#include "lists/XploreQtDialogs.h"

#include "lists/XploreColours.h"
#include "lists/XploreColoursWindow.h"
#include "lists/XploreEntryWindow.h"
#include "lists/XplorePreferencesWindow.h"
#include "lists/XplorePropertiesWindow.h"
#include "lists/XploreSpinWindow.h"
#include "ui/ListModel.h"
#include "ui/QtWait.h"

#include <QFontDialog>

namespace lists {

namespace {
constexpr int SwatchSize = 14;

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

QPixmap ColourSwatch(int value) {
    QPixmap pixmap(SwatchSize, SwatchSize);
    const QVariant colour = ui::ListModel::Colour(value);
    pixmap.fill(colour.isValid() ? colour.value<QColor>() : QColor(Qt::transparent));
    return pixmap;
}

// A size of zero or less is passed as -1, which makes Qt use its default size. Weights are reduced
// to two, bold from fontstyle::Bold upwards and normal below.
QFont ListFontOf(const ListFont& font) {
    QFont qfont(text(font.name), font.point > 0 ? font.point : -1);
    qfont.setWeight(FontWeight(font.style) >= fontstyle::Bold ? QFont::Bold : QFont::Normal);
    qfont.setItalic(FontItalic(font.style));
    qfont.setUnderline(FontUnderline(font.style));
    return qfont;
}

void XploreQtDialogs::Spin(const SpinRequest& request, const std::function<void(int)>& apply) {
    ui::CallProcedure<XploreSpinWindow>(request, apply);
}

std::optional<std::string> XploreQtDialogs::Entry(std::string_view caption, std::string_view prompt,
                                                  std::string_view value) {
    // The window is a local object so that its answer can still be read once Run has returned.
    XploreEntryWindow window(caption, prompt, value);
    static_cast<ui::WindowManager&>(window).Run();
    return window.Answer();
}

void XploreQtDialogs::Colours(std::string_view caption, std::array<int, 4> colours,
                              const std::function<void(const std::array<int, 4>&)>& apply) {
    ui::CallProcedure<XploreColoursWindow>(caption, colours, apply);
}

std::optional<ListFont> XploreQtDialogs::Font(std::string_view title, const ListFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ListFontOf(font), ui::currentOwner(), text(title));
    // A cancelled dialog gives no font, so the caller can tell it from choosing the same font
    // again.
    if (!ok)
        return std::nullopt;
    // The font dialog has no colour: the list keeps its own.
    ListFont result = font;
    result.name = chosen.family().toStdString();
    result.point = chosen.pointSize();
    // The weight comes back as Regular or Bold only, with DemiBold already counting as bold.
    result.style = FontStyle(chosen.weight() >= QFont::DemiBold ? fontstyle::Bold : fontstyle::Regular, chosen.italic(),
                             chosen.underline());
    return result;
}

void XploreQtDialogs::Preferences(XplorePreferences& preferences) {
    ui::CallProcedure<XplorePreferencesWindow>(preferences);
}

void XploreQtDialogs::ListProperties(XploreProperties& properties) {
    ui::CallProcedure<XplorePropertiesWindow>(properties);
}

} // namespace lists
