#pragma once
// The program pickers of the step editor ("Select a Program") and the task editor ("Choose a Program to Start"):
// a file dialog opened in the record's start folder; a chosen file becomes the program, and its folder becomes the
// start folder when that is blank. Cancelling changes nothing. No current folder is changed on the way.

#include "common/ProgramFileDialog.h"
#include "data/QvRecords.h"

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kSelectProgramTitle = "Select a Program";
inline constexpr std::string_view kChooseProgramTitle = "Choose a Program to Start";
inline constexpr std::string_view kProgramFilters = "All Files|*.*|EXEs|*.EXE|COMs|*.COM|BATs|*.BAT|Shortcuts|*.LNK";

// The folder part of a file name: the text before its last "\" or "/" (no trailing separator); empty when it has
// none.
std::string FolderOfFile(std::string_view file);

class ProgramPicker {
public:
    explicit ProgramPicker(ProgramFileDialog& dialog) : dialog_(dialog) {}

    // The step editor, on a script step or, while a script template is edited, on the template's step. True when
    // a program was chosen (the window then shows the fields again).
    bool SelectProgram(data::ScriptingLayout& step);
    bool SelectProgram(data::SCRIPTTEMPLATEDETAILS& templateStep);
    // The task editor, on the task's program and start folder.
    bool ChooseProgramToStart(data::ScheduleLayout& task);

    // The common part: ask, and put the choice into the program and folder texts.
    bool pick(std::string_view title, std::string& program, std::string& folder);

private:
    template <class Record> bool pickInto(std::string_view title, Record& record);

    ProgramFileDialog& dialog_;
};

} // namespace engine
