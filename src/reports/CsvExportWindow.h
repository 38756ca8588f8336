#pragma once
// "Choose Fields for Export...": which fields of the tasks, contacts or to-do items go to the CSV file, in which
// order and with which picture, and whether a header line of their labels comes first. OK writes the file behind
// a progress window and closes the window whatever came of it.

#include "reports/CsvExport.h"
#include "ui/WindowManager.h"

#include <memory>
#include <vector>

namespace Ui {
class CsvExportWindow;
}

namespace reports {

inline constexpr std::string_view ExportScheduleCSVProcedure = "ExportScheduleCSV";
inline constexpr std::string_view ExportContactCSVProcedure = "ExportContactCSV";
inline constexpr std::string_view ExportTodoCSVProcedure = "ExportTodoCSV";
inline constexpr std::string_view NoExportFieldsText = "You must select one or more fields to export.";
inline constexpr std::string_view NoExportFieldsTitle = "No Fields Selected for Export!";

class CsvExportWindow final : public ui::WindowManager {
public:
    explicit CsvExportWindow(CsvFile file);
    ~CsvExportWindow() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;

private:
    void showExportFields(int current, const std::vector<int>& marked);
    void showKind();
    void add();
    void remove();
    void shift(int by);
    void picture();
    ui::Level run();

    CsvFile file_;
    std::vector<CsvExportField> all_;
    std::vector<CsvExportField> chosen_;
    std::unique_ptr<Ui::CsvExportWindow> form_;
};

} // namespace reports
