#pragma once
// The bar graph window of a list column: the heading (rows read and the column graphed), OK, Preferences (the
// colours and font, then the graph drawn again in them), the filter line, and To Clipboard, which copies the
// window's image to the clipboard with its three buttons hidden (they come back a second later). The window
// opens maximized, modal to the list.

#include "lists/XploreGraph.h"
#include "ui/WindowManager.h"
#include "ui_XploreBarGraph.h"

#include <string>

namespace lists {

class XploreBarGraph final : public ui::WindowManager {
public:
    static constexpr char Procedure[] = "XploreBarGraph";
    static constexpr int ButtonsHidden = 100; // hundredths of a second

    XploreBarGraph(const XploreGraph& graph, std::string description, std::string filterLine);

    const Ui::XploreBarGraph& Form() const { return form_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

    // Copies the window, as it shows now, to the clipboard as an image.
    virtual void GraphOutput();

private:
    void readPreferences();
    void showButtons(bool shown);

    const XploreGraph& graph_;
    std::string description_;
    std::string filterLine_;
    Ui::XploreBarGraph form_;
};

} // namespace lists
