/*
 * Runs a long job as a chain of events the window posts to itself: Init posts the first, and
 * TakeWindowEvent runs one step for each and posts the next while the step answers true. A press
 * on Cancel arrives twice, as a flag set at the click for a step that is still running, and as an
 * accepted event handled in TakeAccepted. Whether the work runs out or the user cancels, the end
 * goes through stop, which fixes the outcome once and closes the window.
 */
#include "reports/ReportProgress.h"

#include "runtime/Picture.h"
#include "ui/LayoutMinimum.h"
#include "ui/LogicalThreads.h"
#include "ui/PressesCancel.h"
#include "ui/TitleWidth.h"
#include "ui_ReportProgress.h"

#include <algorithm>

namespace reports {

namespace {

// The next slice of the work, posted by the window to itself.
constexpr int WorkEvent = ui::event::FirstUser + 101;
constexpr int MinimumWidthUnits = 142;
constexpr int MinimumHeightUnits = 59;

} // namespace

ReportProgress::ReportProgress(std::string procedure, std::string title, std::string userText,
                               print::ReportDisplayStrings texts, Step step)
    : WindowManager(std::move(procedure)), title_(std::move(title)), userText_(std::move(userText)),
      texts_(std::move(texts)), step_(std::move(step)) {}

ReportProgress::~ReportProgress() = default;

// May be called again from inside a step, which changes what a later press does. Leaving out
// partial clears the earlier one.
void ReportProgress::SetOnCancel(OnCancel onCancel, std::function<bool()> partial) {
    onCancel_ = onCancel;
    partial_ = std::move(partial);
}

ui::Level ReportProgress::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    form_ = std::make_unique<Ui::ReportProgress>();
    Open(*form_);
    // Escape and the close box press Cancel, which asks before it stops the report; the work hears of it at once.
    SetCancelControl(form_->CancelButton);
    ui::PressesCancel::Install(*Window(), *form_->CancelButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Window()->setWindowTitle(QString::fromStdString(title_));
    form_->UserText->setText(QString::fromStdString(userText_));
    form_->UserText->setVisible(!userText_.empty());
    // percent_ is still -1 here, so 0 counts as a change and is drawn, but without the yield that
    // later changes make.
    setPercent(0);
    // Wide enough for the title and the texts just set.
    ui::KeepLayoutMinimum(Window());
    ui::KeepTitleShown(Window());
    // A press is seen at once by work that cannot wait for the window's next event.
    QObject::connect(form_->CancelButton, &QPushButton::clicked, Window(), [this] { pressed_ = true; });
    Post(WorkEvent);
    return ui::Level::Benign;
}

void ReportProgress::setText(std::string_view text) {
    // Before Init there is no form, and the text is dropped rather than kept for later.
    if (!form_)
        return;
    form_->UserText->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    form_->UserText->setVisible(!text.empty());
    ui::KeepLayoutMinimum(Window());
}

void ReportProgress::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    // An unchanged percentage neither redraws nor yields. A caller that passes 120 shows 100, and
    // a second call with 130 returns here.
    if (percent == percent_ || !form_)
        return;
    const bool first = percent_ < 0;
    percent_ = percent;
    form_->Bar->setValue(percent);
    form_->PercentText->setText(
        QString::fromStdString(runtime::formatPicture(double(percent), "@n3") + texts_.ProgWinPctText));
    // Other logical threads get their turn in the middle of a step, so a step that reports its
    // percentage must expect to be interrupted here.
    if (!first)
        ui::LogicalThreads::instance().yield();
}

ui::Level ReportProgress::TakeWindowEvent() {
    if (Event() == WorkEvent) {
        // A work event may still be waiting when the window is stopped; dropping it keeps the step
        // from running after the end.
        if (stopped_)
            return ui::Level::Benign;
        // False means only that no work is left. It becomes Cancelled if Cancel was pressed and
        // the mode is Stop, as when a page count breaks off early; in Ask mode a press that has
        // not been answered leaves it Completed.
        if (!step_(*this))
            stop(pressed_ && onCancel_ == OnCancel::Stop ? Outcome::Cancelled : Outcome::Completed);
        else if (!stopped_)
            Post(WorkEvent);
        return ui::Level::Benign;
    }
    return WindowManager::TakeWindowEvent();
}

ui::Level ReportProgress::TakeAccepted() {
    // The base class is not called, so what a press does is decided here alone.
    if (Field() == form_->CancelButton && !stopped_) {
        if (onCancel_ == OnCancel::Stop)
            stop(Outcome::Cancelled);
        else
            askToCancel();
    }
    return ui::Level::Benign;
}

void ReportProgress::askToCancel() {
    const int sure = ui::dialogs().message(print::shownText(texts_.CancelAreYouSureText), texts_.CancelAreYouSureTitle,
                                           ui::Icon::Exclamation, ui::button::Yes | ui::button::No, ui::button::No);
    if (sure != ui::button::Yes) {
        // Without this, cancelled() would go on answering true and later work would break off
        // although the user chose to continue.
        pressed_ = false;
        return;
    }
    if (partial_ && partial_()) {
        // The values follow the order of the button labels passed to choose, counted from 1.
        enum { Yes = 1, No = 2, Ignore = 3 };
        const int answer =
            ui::dialogs().choose(print::shownText(texts_.CancelPrvwPartialText), texts_.CancelPrvwPartialTitle,
                                 ui::Icon::Exclamation, {"&Yes", "&No", "&Ignore"}, No);
        if (answer == Ignore) {
            pressed_ = false;
            return;
        }
        stop(answer == Yes ? Outcome::Partial : Outcome::Cancelled);
        return;
    }
    stop(Outcome::Cancelled);
}

void ReportProgress::stop(Outcome outcome) {
    // The first outcome stands; a later call cannot change it or close the window again.
    if (stopped_)
        return;
    stopped_ = true;
    outcome_ = outcome;
    // Partial also answers RequestCompleted, so a caller that must tell it from Completed has to
    // look at Result().
    SetResponse(outcome == Outcome::Cancelled ? ui::RequestCancelled : ui::RequestCompleted);
    Close();
}

} // namespace reports
