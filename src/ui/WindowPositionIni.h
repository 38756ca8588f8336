#pragma once
// The window position store: one section per procedure in POSITION.INI, holding where its window was and how
// big, restored when the window opens. The list layouts of the same procedures share the file under other keys.

#include "runtime/IniFile.h"

#include <filesystem>
#include <string_view>

class QRect;
class QWidget;

namespace ui {

class WindowPositionIni {
public:
    static constexpr std::string_view FileName = "POSITION.INI";

    // The store of the program (WindowPositionINI), over POSITION.INI in the folder current at first use;
    // start-up points it at the data folder's file.
    static WindowPositionIni& global();

    // The path is made absolute at once: a file dialog may change the current folder later.
    explicit WindowPositionIni(const std::filesystem::path& path);
    void init(const std::filesystem::path& path);

    runtime::IniFile& ini() { return ini_; }
    const std::filesystem::path& path() const { return ini_.path(); }

    // Gives the window the position and size saved under the procedure, and its maximised state (shown when the
    // window is shown). False when nothing usable is saved.
    bool fetch(std::string_view procedure, QWidget& window) const;
    // Stores the window's position, size and maximised state under the procedure (its normal size and place
    // when maximised).
    void update(std::string_view procedure, const QWidget& window);

private:
    runtime::IniFile ini_;
};

// A window's frame (its decorations included) moved into the work area, and first made no bigger than the area
// where it would not fit: what a position kept from a larger screen or a window taller than a small screen would
// put out of reach.
QRect FitFrame(const QRect& frame, const QRect& area);

} // namespace ui
