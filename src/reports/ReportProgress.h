#pragma once
// The progress window of a report: the work runs in slices from the window's own events, so between two slices
// the other windows and the scheduler's tick run, and Cancel is heard. What Cancel does depends on the report: the
// report runner asks whether to stop and whether to keep what was read so far; the other reports and the forecast
// stop at once.

#include "print/ReportDisplayStrings.h"
#include "ui/Dialogs.h"
#include "ui/WindowManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class ReportProgress;
}

namespace reports {

class ReportProgress final : public ui::WindowManager, public ui::Progress {
public:
    enum class Outcome { Completed, Cancelled, Partial };
    enum class OnCancel { Stop, Ask };
    // One slice of the work; false once it is all done.
    using Step = std::function<bool(ReportProgress&)>;

    ReportProgress(std::string procedure, std::string title, std::string userText, print::ReportDisplayStrings texts,
                   Step step);
    ~ReportProgress() override;

    // Ask: the runner's questions, with the partial preview offered while partial() answers true.
    void SetOnCancel(OnCancel onCancel, std::function<bool()> partial = {});
    Outcome Result() const { return outcome_; }

    // ui::Progress: the percentage shown as "nnn% Completed"; cancelled() is true once Cancel was pressed while a
    // slice runs (a count of pages, which cannot be taken in slices, looks at it).
    void setText(std::string_view text) override;
    void setPercent(int percent) override;
    bool cancelled() const override { return pressed_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    void stop(Outcome outcome);
    void askToCancel();

    std::unique_ptr<Ui::ReportProgress> form_;
    std::string title_;
    std::string userText_;
    print::ReportDisplayStrings texts_;
    Step step_;
    OnCancel onCancel_ = OnCancel::Stop;
    std::function<bool()> partial_;
    Outcome outcome_ = Outcome::Cancelled;
    int percent_ = -1;
    bool pressed_ = false;
    bool stopped_ = false;
};

} // namespace reports
