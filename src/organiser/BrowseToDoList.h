#pragma once
// "BrowseToDoList": the to-do items in four orders chosen by tab (open items first, by priority, by text, or the
// items of one category), with the to-do form behind New, Edit and Delete, a switch between done and open that
// stamps the moment of completion, and "Transfer to Schedule" on the pop-up menu, which turns the highlighted item
// into a new reminder task.

#include "desktop/ColourTabClass.h"
#include "organiser/ListWindow.h"
#include "ui_BrowseToDoList.h"

#include <memory>
#include <string>

namespace organiser {

inline constexpr std::string_view BrowseToDoListProcedure = "BrowseToDoList";
// Posted to the list by its pop-up item "Transfer to Schedule".
inline constexpr int TransferToScheduleEvent = 1542;

class BrowseToDoList final : public ListWindow {
public:
    BrowseToDoList();
    ~BrowseToDoList() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    void ShowTab() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;

private:
    class Browser;
    class Enhancement;

    bool loadHighlighted();
    void toggleDone();
    void pickCategory();
    void showTabButtons();

    Ui::BrowseToDoList form_;
    std::unique_ptr<Browser> browse_;
    std::unique_ptr<Enhancement> xplore_;
    desktop::ColourTabClass colourTabs_;
    std::string iconValue_;
};

} // namespace organiser
