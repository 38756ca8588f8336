#pragma once
// One form with the form helpers together, declared in TestFormHelpers.ui: coloured tabs and the tab menu on its
// sheet, date keys on its date entry, names dragged between two lists, a table edited in place and a people list
// with View and Copy. Its smallest size is the task editor's.

#include "TestKTList.h"
#include "desktop/ColourTabClass.h"
#include "desktop/KTBrowseClass.h"
#include "runtime/Clock.h"
#include "treelist/RQQuickEnDateClass.h"
#include "treelist/SBRWEditClass.h"
#include "treelist/SBRWTabPopup.h"
#include "treelist/SDDDragAndDropClass.h"
#include "ui/WindowManager.h"
#include "ui_TestFormHelpers.h"

#include <memory>
#include <string>

namespace kttest {

constexpr int FormHelpersWidth = 365; // dialog units
constexpr int FormHelpersHeight = 178;
constexpr int EditKey = 113; // F2

struct FormHelpersSetup {
    const runtime::Clock* clock = nullptr;
    ui::PopupMenu* menu = nullptr;
};
FormHelpersSetup& HelpersSetup();

class TestFormHelpers : public ui::WindowManager {
public:
    TestFormHelpers() : WindowManager("TestFormHelpers") {}
    using WindowManager::Run;
    int Run(int number, int request) override;
    Ui::TestFormHelpers& Form() { return form_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeEvent() override;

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
    desktop::ColourTabClass colourTabs_;
    desktop::KTBrowseClass browse_;
    treelist::RQQuickEnDateClass dateKeys_;
    treelist::SBRWTabPopup tabMenu_;
    MoveName moveName_{form_};
    std::unique_ptr<treelist::SBRWEditEntryClass> edit_;
    std::string cell_;
};

} // namespace kttest
