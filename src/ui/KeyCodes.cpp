/*
 * Translates a numeric keycode, a virtual key in the low byte plus modifier flags, into the Qt key
 * sequence for it. Letters, digits and function keys are worked out by arithmetic, the rest looked
 * up in a table.
 */
#include "ui/KeyCodes.h"

namespace ui::keycode {

namespace {
struct KeyMap {
    int virtualKey;
    Qt::Key key;
};
// The keys that are neither letters, digits nor function keys.
constexpr KeyMap keys[] = {
    {8, Qt::Key_Backspace},      {9, Qt::Key_Tab},          {13, Qt::Key_Return},       {27, Qt::Key_Escape},
    {32, Qt::Key_Space},         {33, Qt::Key_PageUp},      {34, Qt::Key_PageDown},     {35, Qt::Key_End},
    {36, Qt::Key_Home},          {37, Qt::Key_Left},        {38, Qt::Key_Up},           {39, Qt::Key_Right},
    {40, Qt::Key_Down},          {45, Qt::Key_Insert},      {46, Qt::Key_Delete},       {186, Qt::Key_Semicolon},
    {187, Qt::Key_Equal},        {188, Qt::Key_Comma},      {189, Qt::Key_Minus},       {190, Qt::Key_Period},
    {191, Qt::Key_Slash},        {192, Qt::Key_QuoteLeft},  {219, Qt::Key_BracketLeft}, {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight}, {222, Qt::Key_Apostrophe},
};
} // namespace

QKeySequence toKeySequence(int keycode) {
    // Drops the modifier flags so that only the key is compared below.
    const int virtualKey = keycode & 0xff;
    int key = 0;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        key = virtualKey; // Qt's numbers for these are their characters
    else if (virtualKey >= 112 && virtualKey <= 135)
        key = Qt::Key_F1 + (virtualKey - 112);
    else
        for (const KeyMap& map : keys)
            if (map.virtualKey == virtualKey)
                key = map.key;
    // A key found by none of the three ways, such as 96, gives an empty sequence even when
    // modifiers are set.
    if (key == 0)
        return {};
    int modifiers = 0;
    if (keycode & Shift)
        modifiers |= Qt::SHIFT;
    if (keycode & Ctrl)
        modifiers |= Qt::CTRL;
    if (keycode & Alt)
        modifiers |= Qt::ALT;
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key)));
}

} // namespace ui::keycode
