#pragma once
// Text the user stored or typed is shown as it was written, never read as markup: Qt would guess that a label, a
// tool tip or a box holding "<b>" is rich text, and a label with a buddy would take an "&" for a mnemonic.
//
// Every label of the program shows plain text (a label made to show markup sets the property "richText"); a tool
// tip that Qt would take for markup is shown escaped (the tray icon's too, where an X tray docks it: the tray tip is
// handed over as it is, never escaped twice); message boxes are set through Qt::PlainText.

#include <QString>

class QLabel;

namespace ui {

inline constexpr char RichTextProperty[] = "richText";

// The text as a tool tip shows it word for word: unchanged where Qt reads it as plain, escaped otherwise.
QString PlainTip(const QString& text);

// What a tool tip or label with this text shows to the eye (markup rendered, as Qt would).
QString ShownText(const QString& text, bool guessed = true);

// The text to give a label so that it shows a stored text with every "&" as written (a prompt, one with a buddy,
// would take the first for a mnemonic).
QString LabelText(const QLabel& label, const QString& stored);

} // namespace ui
