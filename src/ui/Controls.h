#pragma once
// What the window layer reads from and writes to the controls of a window, whatever their Qt class: the value a
// field is bound to, the text a control shows, option groups, and the required attribute. Designer files mark an
// option group (a group box whose radio buttons store values) with the dynamic property "option" and each radio's
// stored value with "value" (the radio's text without "&" when missing); a required control with "required"; the
// picture an entry shows its value in (a date entry's "@d6") with "picture".

#include <string>
#include <string_view>
#include <vector>

class QKeySequence;
class QObject;
class QWidget;

namespace ui {

inline constexpr char OptionProperty[] = "option";
inline constexpr char ValueProperty[] = "value";
inline constexpr char RequiredProperty[] = "required";
inline constexpr char PictureProperty[] = "picture";
// Marks the line an entry shows when its text was cut (no prompt of any field).
inline constexpr char CutNoteProperty[] = "cutNote";

// The value a control holds for its field: an entry's text, "1"/"0" for a check box, the chosen radio's value
// for an option group, a spin box's number, a drop list's text.
std::string ControlValue(const QWidget* control);
void SetControlValue(QWidget* control, std::string_view value);

// The text a control shows (prompts, entries, buttons, drop lists, group captions, a sheet's current tab, a list's
// current row, a window's title).
std::string ControlText(const QObject* control);

// The option group a radio button belongs to, or nullptr.
QWidget* OptionGroupOf(const QWidget* radio);
std::string RadioValue(const QWidget* radio);

bool IsRequired(const QWidget* control);
void SetRequired(QWidget* control, bool required);
// Nothing entered: blank text, no option chosen, or a zero number when the field is numeric.
bool IsEmptyControl(const QWidget* control, bool numeric = false);

// Shown when its form is: not hidden itself, nor inside anything hidden but the pages of a sheet whose tab shows
// (a control on another tab of the sheet is shown in this sense; one on a hidden tab is not).
bool ShownInForm(const QWidget* control);
// The window's controls in tab order (those the Tab key reaches).
std::vector<QWidget*> TabOrder(const QWidget* window);
// Gives the control the focus, bringing forward first every tab of a sheet that holds it, outermost first.
void SelectControl(QWidget* control);
// Whether typing in the control goes into it: an entry that is not read-only, an editable drop list, a list (its
// locator).
bool TakesText(const QWidget* control);
// Where typing goes first among the controls showing under `within` (a window, or the page of a sheet): the first
// control in tab order that takes text, else its first choice; nullptr when none takes the focus. Controls the
// toolkit lost from the focus chain (a sheet as a tab stop breaks it into rings) count too, after the rest.
// A list window's typing goes to its list wherever the list stands (listFirst), a form's to its first field.
QWidget* FirstField(const QWidget* within, bool listFirst = false);
// Gives FirstField the focus; false when there is none.
bool FocusFirstField(QWidget* within, bool listFirst = false);

// The name of a control's field as the user reads it: its accessible name when the form gives one ("Start Date"
// where the prompt says "Start"), else its prompt ("&" and a closing ":" removed): the label whose buddy it is, or
// the last label declared before it in its window; its object name when there is none.
std::string PromptOf(const QWidget* control);
// The name as the window shows it beside the control: its prompt label's words, else PromptOf.
std::string ShownPromptOf(const QWidget* control);

// A button that acts when pressed (a push or tool button), as against a check box or radio button that holds a value.
bool IsPushButton(const QObject* control);

// The one button showing in the window that underlines the key's letter, pressed as its mnemonic presses it; false
// (nothing pressed) when no button, or more than one, does. A prompt that underlines the same letter stands aside,
// and so do check boxes and radio buttons beside a push button that underlines it ("&Back" acts where "&Before
// performing task..." shares its letter).
bool PressButtonOfMnemonic(QWidget* window, const QKeySequence& key);

// Text without its first "&" (a prompt of a read-only form).
std::string WithoutFirstAmpersand(std::string_view text);
// The title of a form opened to view: "View" followed by the title from its first blank on.
std::string ViewTitle(std::string_view title);

} // namespace ui
