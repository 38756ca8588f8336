#pragma once
// Coloured sheet tabs: every tab of every sheet of a window is painted in one pair of colours (tab, text) when it
// is its sheet's current tab and in another when it is not, the current tab's text optionally bold. Colours are
// the runtime's (0xBBGGRR; -1 for the window's own). The program's windows grey the tabs not chosen:
//     colourTabs_.Init(*Window(), -1, -1, false, false, true, -1, desktop::ColourTabClass::Grey);
//     colourTabs_.ColourTabs();
// or, in one call that also ends with the window, desktop::ColourTabClass::ColourWindow(*Window()). A new choice of
// tab on a sheet colours the tabs again. A sheet whose tab headers are hidden (a wizard) keeps its own colours when
// noWizard is set.

#include <QPointer>

#include <memory>
#include <vector>

class QObject;
class QTabWidget;
class QWidget;

namespace desktop {

class ColourTabClass {
public:
    static constexpr int NoColour = -1;
    static constexpr int Grey = 0xA7A7A7;

    ColourTabClass();
    ~ColourTabClass();
    ColourTabClass(const ColourTabClass&) = delete;
    ColourTabClass& operator=(const ColourTabClass&) = delete;

    void Init(QWidget& window, int selTabCol, int selTextCol, bool boldSelected, bool inclChild, bool noWizard,
              int unselTextCol, int unselTabCol);
    void ColourTabs();
    void Kill();

    // Colours a window's tabs as every window of the program does (the tabs not chosen grey, the chosen one in the
    // window's colours) through an object of this class that the window owns, killed when the window goes.
    static void ColourWindow(QWidget& window);

    // How a tab is painted now: its colour, its text's colour (NoColour: the window's) and whether it is bold.
    struct Look {
        int tab = NoColour;
        int text = NoColour;
        bool bold = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static Look LookOf(const QTabWidget& sheet, int tab);
    // Whether the sheet's tabs have been coloured (a sheet whose only tab is chosen shows no difference).
    static bool Coloured(const QTabWidget& sheet);

private:
    struct Entry {
        QPointer<QTabWidget> sheet;
        int tab;
        QPointer<QWidget> parent; // what the sheet lies on
    };
    void colour(const Entry& entry, bool bold);

    std::vector<Entry> tabQ_;
    std::vector<Entry> childQ_;
    QPointer<QWidget> window_;
    std::unique_ptr<QObject> watch_; // holds the sheets' connections to ColourTabs while the lists are kept
    int selTabCol_ = NoColour, selTextCol_ = NoColour, unselTabCol_ = NoColour, unselTextCol_ = NoColour;
    bool boldSelected_ = false, noWizard_ = false, inclChild_ = false;
};

} // namespace desktop
