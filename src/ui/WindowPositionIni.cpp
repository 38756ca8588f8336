/*
 * Keeps each window's place, size and maximised state in an INI section named after its procedure,
 * and gives them back to a window that is opening. The writing side puts five keys at once and the
 * reading side asks for the same five, so both must go on using the key names below. The frame
 * fitting at the end is plain arithmetic on rectangles and touches neither the store nor a window.
 */
#include "ui/WindowPositionIni.h"

#include <QRect>
#include <QWidget>

#include <string>
#include <system_error>

namespace ui {

namespace {
constexpr std::string_view KeyX = "XPos";
constexpr std::string_view KeyY = "YPos";
constexpr std::string_view KeyWidth = "Width";
constexpr std::string_view KeyHeight = "Height";
constexpr std::string_view KeyMaximized = "Maximized";
constexpr long Missing = -32768; // no real coordinate or size

// The error code overload does not throw: on failure it gives an empty path, and the path is then
// used as it came.
std::filesystem::path fullPath(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return full.empty() ? path : full;
}
} // namespace

WindowPositionIni& WindowPositionIni::global() {
    static WindowPositionIni store{std::filesystem::path(FileName)};
    return store;
}

WindowPositionIni::WindowPositionIni(const std::filesystem::path& path) : ini_(fullPath(path)) {}

void WindowPositionIni::init(const std::filesystem::path& path) {
    ini_ = runtime::IniFile(fullPath(path));
}

bool WindowPositionIni::fetch(std::string_view procedure, QWidget& window) const {
    const long x = ini_.getLong(procedure, KeyX, Missing);
    const long y = ini_.getLong(procedure, KeyY, Missing);
    const long width = ini_.getLong(procedure, KeyWidth, Missing);
    const long height = ini_.getLong(procedure, KeyHeight, Missing);
    bool restored = false;
    // The sign test also turns away Missing, which is negative. Size and place are judged apart,
    // so a section holding only one of them still restores that one.
    if (width > 0 && height > 0) {
        // A saved 200 x 100 with a minimum of 300 x 80 opens as 300 x 100.
        window.resize(QSize(int(width), int(height)).expandedTo(window.minimumSize()));
        restored = true;
    }
    // Negative values are let through: a screen left of or above the main one has them.
    if (x != Missing && y != Missing) {
        window.move(int(x), int(y));
        restored = true;
    }
    // Set after the size and place, which are then what the window returns to when it is no longer
    // maximised.
    if (ini_.getLong(procedure, KeyMaximized, 0) != 0) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        restored = true;
    }
    return restored;
}

void WindowPositionIni::update(std::string_view procedure, const QWidget& window) {
    const bool maximized = window.isMaximized();
    // A maximised window keeps the place it comes back to.
    const QRect normal = maximized ? window.normalGeometry() : QRect(window.pos(), window.size());
    // One replacement of the file for the five keys, not one each.
    ini_.put(procedure, {{std::string(KeyX), std::to_string(normal.x())},
                         {std::string(KeyY), std::to_string(normal.y())},
                         {std::string(KeyWidth), std::to_string(normal.width())},
                         {std::string(KeyHeight), std::to_string(normal.height())},
                         {std::string(KeyMaximized), maximized ? "1" : "0"}});
}

QRect FitFrame(const QRect& frame, const QRect& area) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    // For a 400 x 300 frame at (1800, -20) in an area of 1920 x 1080 at (0, 0), right is 2199
    // against 1919, so left becomes 1520, and the last step brings top to 0. The size is already
    // bounded, so the left and top steps cannot push the far edges out again.
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

} // namespace ui
