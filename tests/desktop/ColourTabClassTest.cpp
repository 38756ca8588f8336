/*
 * Checks how ColourTabClass colours the tab headers of the sheets in a window, nested sheets
 * included. Init() takes the window and the colours for chosen and other tabs, ColourTabs()
 * applies them, and LookOf() reads back what one tab was given. After a change of the chosen tab
 * the tests call ColourTabs() again before they look. One test also reads pixels, to show that the
 * colour is really painted and not merely recorded.
 */
#include "desktop/ColourTabClass.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using desktop::ColourTabClass;
using Look = ColourTabClass::Look;

namespace {

constexpr int Grey = ColourTabClass::Grey;
constexpr int None = ColourTabClass::NoColour;

// A window with two sheets side by side, the second holding a third sheet on its first tab.
struct Sheets {
    // The window owns both outer sheets through Qt's parent links, and addTab() takes over the
    // pages created without a parent. The raw pointers are therefore never deleted here and are
    // valid only as long as the window.
    Sheets() {
        auto* layout = new QVBoxLayout(&window);
        for (QTabWidget** sheet : {&first, &second}) {
            *sheet = new QTabWidget(&window);
            layout->addWidget(*sheet);
        }
        for (const char* name : {"&General", "&Timing", "&Users"})
            first->addTab(new QWidget, name);
        auto* page = new QWidget;
        inner = new QTabWidget(page);
        (new QVBoxLayout(page))->addWidget(inner);
        second->addTab(page, "&Details");
        second->addTab(new QWidget, "&Notes");
        inner->addTab(new QWidget, "&Phone");
        inner->addTab(new QWidget, "&Mail");
        window.resize(360, 300);
        window.show();
    }
    QWidget window;
    QTabWidget* first = nullptr;
    QTabWidget* second = nullptr;
    QTabWidget* inner = nullptr;
};

// Qt allows one application object per process, so an existing one is reused. QApplication keeps
// references to argc and argv, which is why they are static: locals would be gone after the first
// call. A widget may be made only after this has run.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static auto* application = qApp ? qApp : new QApplication(argc, argv);
    return *static_cast<QApplication*>(application);
}

TEST(ColourTabClass, EverySheetGreysTheTabsNotChosenAndFollowsTheChoice) {
    app();
    Sheets sheets;
    ColourTabClass tabs;
    // As the program's windows call it.
    tabs.Init(sheets.window, None, None, false, false, true, None, Grey);
    tabs.ColourTabs();
    // A look is background, text colour, bold. With no colours given for the chosen tab it stays
    // plain, while the others get a grey background and keep their text colour.
    const Look chosen{None, None, false}, other{Grey, None, false};
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 0), chosen);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 1), other);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 2), other);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.second, 1), other);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.inner, 1), other);

    sheets.first->setCurrentIndex(2);
    sheets.second->setCurrentIndex(1);
    tabs.ColourTabs();
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 0), other);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 2), chosen);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.second, 0), other);
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.second, 1), chosen);

    // The grey reaches the screen: a tab not chosen is painted grey inside, the chosen one is not.
    const QImage image = sheets.first->tabBar()->grab().toImage();
    // Tab 0 lost the choice to tab 2 above, so the two have swapped roles by now. Sampling four
    // pixels in from the corner avoids the tab's edge. Widget coordinates serve as image
    // coordinates, which holds at a device pixel ratio of 1.
    const QRect notChosen = sheets.first->tabBar()->tabRect(0);
    const QRect current = sheets.first->tabBar()->tabRect(2);
    const QColor grey(0xA7, 0xA7, 0xA7);
    EXPECT_EQ(image.pixelColor(notChosen.left() + 4, notChosen.top() + 4), grey);
    EXPECT_NE(image.pixelColor(current.left() + 4, current.top() + 4), grey);
    const char* shots = std::getenv("VELMORA_SCREENSHOTS");
    // Saved only when the variable names a folder; the result of save() does not affect the test.
    if (shots)
        sheets.window.grab().save(QString(shots) + "/colour-tabs.png");
}

TEST(ColourTabClass, BoldTextColoursAndChildSheets) {
    app();
    Sheets sheets;
    ColourTabClass tabs;
    const int red = 0x0000FF, white = 0xFFFFFF, black = 0;
    tabs.Init(sheets.window, red, white, true, true, true, black, Grey);
    tabs.ColourTabs();
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 0), (Look{red, white, true}));
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 1), (Look{Grey, black, false}));
    EXPECT_EQ(sheets.first->tabBar()->tabTextColor(0), QColor(255, 255, 255));
    // The sheet lying on a tab follows its own choice; coloured again without bold, its tabs keep their weight.
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.inner, 0), (Look{red, white, true}));
    // Only the inner choice moves, from tab 0 to tab 1, so the red look must change places there
    // while the outer sheet keeps its own on tab 0.
    sheets.inner->setCurrentIndex(1);
    tabs.ColourTabs();
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.inner, 1), (Look{red, white, true}));
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.inner, 0), (Look{Grey, black, false}));
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 0), (Look{red, white, true}));
}

TEST(ColourTabClass, AWizardSheetKeepsItsOwnColoursWithNoWizard) {
    app();
    Sheets sheets;
    sheets.second->tabBar()->hide(); // tab headers hidden: a wizard
    ColourTabClass keep;
    keep.Init(sheets.window, None, None, false, false, true, None, Grey);
    keep.ColourTabs();
    // A default look means that the sheet was passed over: tab 1 is not the chosen one and would
    // otherwise be grey, as it is on the first sheet.
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.second, 1), Look{});
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.first, 1), (Look{Grey, None, false}));
    ColourTabClass all;
    // Only the sixth argument differs from the run above. With false, the sheet with hidden
    // headers is coloured like the rest.
    all.Init(sheets.window, None, None, false, false, false, None, Grey);
    all.ColourTabs();
    EXPECT_EQ(ColourTabClass::LookOf(*sheets.second, 1), (Look{Grey, None, false}));
}

} // namespace
