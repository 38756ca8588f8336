#pragma once
// A contact-like form that uses the form helpers together, declared in HelperForm.ui: a sheet of three pages
// driven as a wizard, required entries on each page, type-ahead in the category entry (from a list or a data
// file), the lookup key on the category's "..." button and a size grip. Tests choose the set-up before starting it.

#include "desktop/AutoLookupClass.h"
#include "desktop/EntryCompletionClass.h"
#include "desktop/FormWizardClass.h"
#include "desktop/GrabCornerClass.h"
#include "desktop/ReqFldClass.h"
#include "runtime/FileManager.h"
#include "ui/WindowManager.h"
#include "ui_HelperForm.h"

#include <filesystem>
#include <string>
#include <vector>

namespace desktoptest {

inline constexpr int LookupKey = 115; // F4

struct HelperSetup {
    int mode = 1; // 1 wizard, else a plain sheet
    bool validateOnNext = false;
    bool coexistOkNext = false;
    bool skipHidden = true;
    int validateAnswer = 0;      // what the wizard's Validate answers
    bool hideDetails = false;    // the Details page hidden before the wizard starts
    bool checkPageOnNext = true; // Next asks the required fields of the page first
    // Category completion: from the list, or from the file when a manager is given.
    std::vector<std::string> categories{"Family", "Smith", "Smithers", "Work"};
    runtime::FileManager* categoryFile = nullptr;
    int categoryKey = 0;
    bool mustValidate = false;
    std::filesystem::path debugIni; // the grip's DEBUG.INI
};

struct HelperRecord {
    std::string LastName, Category, Company, Phone, Note;
};

struct HelperLog {
    HelperRecord saved;
    int lookups = 0; // presses of the "..." button
    int saves = 0;
};

HelperSetup& FormSetup();
HelperLog& Log();

class HelperForm : public ui::WindowManager {
public:
    HelperForm() : WindowManager("HelperForm") {}

    // The form's helpers, for the tests to look into.
    class Wizard : public desktop::FormWizardClass {
    public:
        int Validate() override { return FormSetup().validateAnswer; }
    };
    Wizard wizard;
    desktop::ReqFldClass required;
    desktop::EntryCompletionClass completion;
    desktop::AutoLookupClass lookup;
    desktop::GrabCornerClass grip;
    Ui::HelperForm form;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    HelperRecord record_;
};

} // namespace desktoptest
