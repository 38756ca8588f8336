/*
 * Colours the tabs of a window's sheets through a shared proxy style. Init lists the tabs, gives
 * each tab bar the style and connects each sheet's change of tab to ColourTabs. ColourTabs works
 * out a look for each listed tab and stores it in a property of the tab bar, which the style reads
 * back when it paints. Init must therefore come before ColourTabs, and tabs added later are left
 * out until the next Init.
 */
#include "desktop/ColourTabClass.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace desktop {

namespace {
// Where a tab bar keeps the look of each tab, as a list of [tab colour, text colour, bold] per tab.
constexpr char LooksProperty[] = "tabLooks";

// The lowest byte is red: 0x0000FF gives QColor(255, 0, 0). NoColour has to be caught before the
// call, since -1 would come out as white.
QColor toQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Gives the default look for a missing bar, an index out of range or a slot not yet filled, whose
// empty variant yields a list of size 0 instead of 3.
ColourTabClass::Look lookAt(const QTabBar* bar, int index) {
    const QVariantList looks = bar ? bar->property(LooksProperty).toList() : QVariantList();
    if (index < 0 || index >= looks.size())
        return {};
    const QVariantList look = looks[index].toList();
    return look.size() == 3 ? ColourTabClass::Look{look[0].toInt(), look[1].toInt(), look[2].toBool()}
                            : ColourTabClass::Look{};
}

// Paints a tab's colour inside its shape and its text bold, as the tab bar's looks say.
class TabStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        auto* bar = qobject_cast<const QTabBar*>(widget);
        // The tab's index is recovered from the place being painted, by asking which tab lies
        // under the middle of the rectangle.
        const int index = bar ? bar->tabAt(option->rect.center()) : -1;
        const ColourTabClass::Look look = lookAt(bar, index);
        if (element == CE_TabBarTabShape) {
            QProxyStyle::drawControl(element, option, painter, widget);
            // Filled after the normal shape, which would otherwise cover it; the inset of two
            // pixels, one at the bottom, leaves the tab's edge visible.
            if (look.tab != ColourTabClass::NoColour)
                painter->fillRect(option->rect.adjusted(2, 2, -2, -1), toQColor(look.tab));
            return;
        }
        if (element == CE_TabBarTabLabel && look.bold) {
            painter->save();
            QFont font = painter->font();
            font.setBold(true);
            painter->setFont(font);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* tabStyle() {
    // A widget does not own the style set on it, so the application does. The QPointer turns null
    // when the application deletes the style, and a later call then makes a new one.
    static QPointer<TabStyle> style;
    if (!style) {
        style = new TabStyle;
        style->setParent(qApp); // lives as long as the widgets that use it
    }
    return style;
}

// The sheet a widget lies on, through the page it is on; nullptr when none.
QTabWidget* sheetHolding(QWidget* widget) {
    // QTabWidget keeps its pages in an inner stack, so a page's grandparent is the sheet. The
    // indexOf test makes sure that the child really is one of its pages.
    for (QWidget* child = widget; child; child = child->parentWidget())
        if (QWidget* stack = child->parentWidget())
            if (auto* sheet = qobject_cast<QTabWidget*>(stack->parentWidget()); sheet && sheet->indexOf(child) >= 0)
                return sheet;
    return nullptr;
}

bool wizardMode(const QTabWidget& sheet) {
    return sheet.tabBar()->isHidden();
}

constexpr char WindowTabsName[] = "colourTabs";

// The colour tabs a window owns: a child of the window, so they end with it.
class WindowTabs final : public QObject {
public:
    explicit WindowTabs(QWidget& window) : QObject(&window) { setObjectName(WindowTabsName); }
    ~WindowTabs() override { tabs.Kill(); }
    ColourTabClass tabs;
};
} // namespace

ColourTabClass::ColourTabClass() = default;
ColourTabClass::~ColourTabClass() = default;

void ColourTabClass::Init(QWidget& window, int selTabCol, int selTextCol, bool boldSelected, bool inclChild,
                          bool noWizard, int unselTextCol, int unselTabCol) {
    tabQ_.clear();
    childQ_.clear();
    window_ = &window;
    selTabCol_ = selTabCol;
    selTextCol_ = selTextCol;
    unselTabCol_ = unselTabCol;
    unselTextCol_ = unselTextCol;
    boldSelected_ = boldSelected;
    inclChild_ = inclChild;
    noWizard_ = noWizard;
    // Replacing the context object drops the connections of an earlier Init, so a change of tab
    // does not run ColourTabs twice.
    watch_ = std::make_unique<QObject>();
    for (QTabWidget* sheet : window.findChildren<QTabWidget*>()) {
        sheet->tabBar()->setStyle(tabStyle());
        QObject::connect(sheet, &QTabWidget::currentChanged, watch_.get(), [this] { ColourTabs(); });
        // The search starts at the sheet's parent, so it finds the sheet around this one; tabs of
        // such nested sheets go into both lists.
        QTabWidget* outer = sheetHolding(sheet->parentWidget());
        for (int tab = 0; tab < sheet->count(); ++tab) {
            const Entry entry{sheet, tab, sheet->parentWidget()};
            tabQ_.push_back(entry);
            if (inclChild && outer)
                childQ_.push_back(entry);
        }
    }
}

void ColourTabClass::colour(const Entry& entry, bool bold) {
    QTabWidget* sheet = entry.sheet;
    // The lists may be older than the window's state: the sheet may be gone or have fewer tabs by
    // now.
    if (!sheet || entry.tab >= sheet->count() || (noWizard_ && wizardMode(*sheet)))
        return;
    QTabBar* bar = sheet->tabBar();
    const bool selected = sheet->currentIndex() == entry.tab;
    Look look = selected ? Look{selTabCol_, selTextCol_, false} : Look{unselTabCol_, unselTextCol_, false};
    const Look before = lookAt(bar, entry.tab);
    // Without bold the earlier weight is kept, so the second pass over nested tabs does not undo
    // the bold that the first pass has just set.
    look.bold = bold ? selected : before.bold;
    QVariantList looks = bar->property(LooksProperty).toList();
    // Pads the list so that the index below exists: with three tabs and no looks yet, it grows to
    // three empty slots before one is filled.
    while (looks.size() < sheet->count())
        looks.append(QVariant());
    looks[entry.tab] = QVariantList{look.tab, look.text, look.bold};
    bar->setProperty(LooksProperty, looks);
    // An invalid QColor makes the tab bar go back to its own text colour.
    bar->setTabTextColor(entry.tab, look.text == NoColour ? QColor() : toQColor(look.text));
    if (bold)
        bar->setTabText(entry.tab, bar->tabText(entry.tab)); // the tab takes the width of its bold text
    bar->update();
}

void ColourTabClass::ColourTabs() {
    for (const Entry& entry : tabQ_)
        colour(entry, boldSelected_);
    if (inclChild_)
        for (const Entry& entry : childQ_)
            colour(entry, false);
    if (window_)
        window_->update();
}

// Stops the recolouring but leaves the looks and the style on the tab bars, so the tabs keep their
// present colours.
void ColourTabClass::Kill() {
    watch_.reset();
    tabQ_.clear();
    childQ_.clear();
}

void ColourTabClass::ColourWindow(QWidget& window) {
    // Looks among direct children only, so that the object of a nested widget is not taken for
    // this window's. A repeated call reuses the object and lists the sheets afresh.
    auto* own = dynamic_cast<WindowTabs*>(window.findChild<QObject*>(WindowTabsName, Qt::FindDirectChildrenOnly));
    if (!own)
        own = new WindowTabs(window);
    own->tabs.Init(window, NoColour, NoColour, false, false, true, NoColour, Grey);
    own->tabs.ColourTabs();
}

ColourTabClass::Look ColourTabClass::LookOf(const QTabWidget& sheet, int tab) {
    return lookAt(sheet.tabBar(), tab);
}

// The property appears when a first tab is coloured, so a wizard sheet that was skipped still
// counts as not coloured.
bool ColourTabClass::Coloured(const QTabWidget& sheet) {
    return sheet.tabBar()->property(LooksProperty).isValid();
}

} // namespace desktop
