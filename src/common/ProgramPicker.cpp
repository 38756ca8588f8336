/*
 * Runs the file dialog for a record and writes the choice back. The public methods differ only in
 * title and record type; pickInto copies the record's texts out, pick changes the copies, and only
 * a confirmed choice is stored.
 */
#include "common/ProgramPicker.h"

#include "runtime/FixedText.h"

namespace engine {

std::string FolderOfFile(std::string_view file) {
    // "C:\Tools\run.exe" gives "C:\Tools".
    const std::size_t last = file.find_last_of("\\/");
    return last == std::string_view::npos ? std::string() : std::string(file.substr(0, last));
}

bool ProgramPicker::pick(std::string_view title, std::string& program, std::string& folder) {
    const std::string_view startFolder = runtime::clip(folder);
    const std::optional<std::string> chosen =
        dialog_.askForFile(title, kProgramFilters, std::filesystem::path(std::string(startFolder)));
    if (!chosen)
        return false;
    program = *chosen;
    // startFolder is a view into folder, so it must be tested before folder is overwritten; a
    // folder already filled in stays.
    if (startFolder.empty())
        folder = FolderOfFile(*chosen);
    return true;
}

template <class Record> bool ProgramPicker::pickInto(std::string_view title, Record& record) {
    std::string program(runtime::text(record.Command));
    std::string folder(runtime::text(record.Path));
    if (!pick(title, program, folder))
        return false;
    runtime::setText(record.Command, program);
    runtime::setText(record.Path, folder);
    return true;
}

bool ProgramPicker::SelectProgram(data::ScriptingLayout& step) {
    return pickInto(kSelectProgramTitle, step);
}

bool ProgramPicker::SelectProgram(data::SCRIPTTEMPLATEDETAILS& templateStep) {
    return pickInto(kSelectProgramTitle, templateStep);
}

bool ProgramPicker::ChooseProgramToStart(data::ScheduleLayout& task) {
    return pickInto(kChooseProgramTitle, task);
}

} // namespace engine
