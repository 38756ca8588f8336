#pragma once
// "Assign fields for Import...": the columns of the CSV file beside the fields of the tasks, contacts or to-do
// items, the user pairing them (by hand or by matching header names), a look at the file's lines one by one and
// at its first lines together; OK imports every line and closes the window.

#include "reports/CsvImport.h"
#include "ui/WindowManager.h"

#include <memory>

namespace Ui {
class CsvImportWindow;
}

namespace reports {

inline constexpr std::string_view ImportScheduleCSVProcedure = "ImportScheduleCSV";
inline constexpr std::string_view ImportContactCSVProcedure = "ImportContactCSV";
inline constexpr std::string_view ImportTodoCSVProcedure = "ImportTodoCSV";
inline constexpr std::string_view NoImportFieldsText = "You must select one or more fields to import.";
inline constexpr std::string_view NoImportFieldsTitle = "No Fields Selected for Import!";

class CsvImportWindow final : public ui::WindowManager {
public:
    static constexpr int PreviewLines = 5;

    CsvImportWindow(std::string_view procedure, CsvImport& import);
    ~CsvImportWindow() override;

    // The whole procedure: the file chosen and learnt, then the window; nothing opens when no file was read.
    static void Procedure(CsvFile file);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;

private:
    void showColumns();
    void showTargets();
    void showPreview();
    int currentColumn() const;
    int currentTarget() const;
    void selectColumn(int column);
    void selectTarget(int target);
    ui::Level run();

    CsvImport& import_;
    std::unique_ptr<Ui::CsvImportWindow> form_;
};

} // namespace reports
