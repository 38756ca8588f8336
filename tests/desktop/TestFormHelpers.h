#pragma once
// One form with the form helpers together, declared in TestFormHelpers.ui: its sheet a wizard (or, in mode 0, a
// sheet with coloured tabs and the tab menu), required name and date with their message, the name completed from
// known names, date keys on the date entry, names dragged between two lists, a table edited in place and a
// people list with View and Copy. Its smallest size is the task editor's.

#include "TestKTList.h"
#include "desktop/ColourTabClass.h"
#include "desktop/EntryCompletionClass.h"
#include "desktop/FormWizardClass.h"
#include "desktop/KTBrowseClass.h"
#include "desktop/ReqFldClass.h"
#include "runtime/Clock.h"
#include "treelist/RQQuickEnDateClass.h"
#include "treelist/SBRWEditClass.h"
#include "treelist/SBRWTabPopup.h"
#include "treelist/SDDDragAndDropClass.h"
#include "ui/WindowManager.h"
#include "ui_TestFormHelpers.h"

#include <memory>
#include <string>
#include <vector>

namespace kttest {

constexpr int FormHelpersWidth = 365; // dialog units
constexpr int FormHelpersHeight = 178;
constexpr int EditKey = 113; // F2

struct FormHelpersSetup {
    const runtime::Clock* clock = nullptr;
    ui::PopupMenu* menu = nullptr;
    int mode = 0; // 1: a wizard
    std::vector<std::string> names{"Smith", "Smithers", "Jones"};
};
FormHelpersSetup& HelpersSetup();

class TestFormHelpers : public ui::WindowManager {
public:
    TestFormHelpers() : WindowManager("TestFormHelpers") {}
    using WindowManager::Run;
    int Run(int number, int request) override;
    Ui::TestFormHelpers& Form() { return form_; }
    const desktop::FormWizardClass& Wizard() const { return wizard_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeEvent() override;
    ui::Level TakeCompleted() override;

private:
    class MoveName : public treelist::SDDDragAndDropClass {
    public:
        explicit MoveName(Ui::TestFormHelpers& form) : form_(form) {}
        void Drag() override;
        void Drop() override;

    private:
        Ui::TestFormHelpers& form_;
        QString moving_;
    };

    Ui::TestFormHelpers form_;
    std::string name_, start_, team_;
    desktop::FormWizardClass wizard_;
    desktop::ReqFldClass required_;
    desktop::EntryCompletionClass completion_;
    desktop::ColourTabClass colourTabs_;
    desktop::KTBrowseClass browse_;
    treelist::RQQuickEnDateClass dateKeys_;
    treelist::SBRWTabPopup tabMenu_;
    MoveName moveName_{form_};
    std::unique_ptr<treelist::SBRWEditEntryClass> edit_;
    std::string cell_;
};

// The name the form saved last.
std::string& SavedName();

} // namespace kttest
