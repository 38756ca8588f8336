/*
 * Shows the running-script queue live, with the details of one step and a way to delete it. Each
 * timer event calls refresh, which copies the queue's entries and rebuilds the list only when the
 * copy differs from shown_. Row i of the list always stands for shown_[i], so the two must change
 * together. A step is known by its serial, not its row, both when the highlight is restored and
 * when the step is removed. Without a queue the list stays empty and Delete does nothing.
 */
#include "scripts/ViewQueueScript.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptWindowServices.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui_ViewQueueScript.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace scripts {

namespace {

constexpr std::string_view ErrorProcedureName = "ViewQueue:Script";
constexpr std::string_view BugReportProcedure = "BugReport";
constexpr int MinimumWidthUnits = 220;
constexpr int MinimumHeightUnits = 160;
constexpr int TimerHundredths = 100;
constexpr std::string_view FlowQuestion =
    "This step ends a block or a script.  Taking it out changes how the running scripts go on.\n\nDelete it?";

// The queue pointer is fetched at each call, not when the procedure is registered during start-up.
ui::ProcedureRegistration registration(ViewQueueScriptProcedure,
                                       [] { ui::CallProcedure<ViewQueueScript>(scriptWindowServices().queue); });

// The size is passed along because a string_view need not end in a null character.
QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The list's columns as wide as what they show: "ID" four digits, "Seq" five, "Action" 27 characters; each at
// least as wide as its header.
constexpr int ColumnCharacters[] = {4, 5, 27};

// Takes the wider of contents and title. With a digit 8 pixels wide, a header margin of 4 and a
// focus margin of 2, margin is 8 and cell is 2 * (2 + 1) + 8 = 14, so "ID" needs 4 * 8 + 14 = 46
// pixels unless its title needs more.
void sizeColumns(QTreeWidget* list) {
    QHeaderView* header = list->header();
    const int margin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A cell keeps a margin on each side of its text, the focus frame's and one more.
    const int cell = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + margin;
    const int digit = list->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    const int character = list->fontMetrics().averageCharWidth();
    for (int column = 0; column < int(std::size(ColumnCharacters)); ++column) {
        // The first two columns hold numbers and are measured by the digit 9; the third holds
        // words and goes by the average character.
        const int unit = column < 2 ? digit : character;
        const int shown = ColumnCharacters[column] * unit + cell;
        const int title = header->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + margin;
        header->resizeSection(column, std::max(shown, title));
    }
}

} // namespace

std::string QueueStepDetail(const engine::ScriptQueueEntry& entry) {
    const data::SCRIPTING step = entry.step;
    std::string detail = runtime::formatPicture(entry.DueDate, "d17") + "\r\n" +
                         runtime::formatPicture(entry.DueTime, "t6") + "\r\n" +
                         std::string(runtime::clip(runtime::text(step.Action))) + "\r\n" +
                         std::string(runtime::clip(engine::DescribeScriptStep(step))) + "\r\n";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&step);
    // The record's bytes only fill what room is left: after 60 bytes of text, 20 of them follow.
    // When the text alone reaches the limit none are added, and the cut at the end does the rest.
    for (std::size_t i = 0; i < sizeof step && detail.size() < QueueDetailSize; ++i)
        detail += bytes[i] >= 0x20 && bytes[i] < 0x7f ? char(bytes[i]) : '.';
    return std::string(runtime::fitUtf8(detail, QueueDetailSize));
}

ViewQueueScript::ViewQueueScript(engine::ScriptQueue* queue)
    : WindowManager(std::string(ViewQueueScriptProcedure)), queue_(queue) {}

ViewQueueScript::~ViewQueueScript() = default;

ui::Level ViewQueueScript::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // A refusal here ends Init before the form is created and the timer set.
    if (ui::Level level = SingleInstance(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(std::string(ErrorProcedureName));
    form_ = std::make_unique<Ui::ViewQueueScript>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    WatchList(form_->ScriptList);
    sizeColumns(form_->ScriptList);
    SetCancelControl(form_->CloseButton);
    SetTimer(TimerHundredths);
    // Fills the list at once instead of at the first timer event.
    refresh();
    return ui::Level::Benign;
}

ui::Level ViewQueueScript::Kill() {
    data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

// The index is -1 when no row is current, which gives null. The pointer leads into shown_ and
// holds only until refresh replaces that vector.
const engine::ScriptQueueEntry* ViewQueueScript::highlighted() const {
    const int row = form_->ScriptList->indexOfTopLevelItem(form_->ScriptList->currentItem());
    return row >= 0 && std::size_t(row) < shown_.size() ? &shown_[std::size_t(row)] : nullptr;
}

void ViewQueueScript::refresh() {
    // Comes before the early return below, so the clock moves on even while the queue stays the
    // same.
    form_->TimeDisplay->setText(qtext(runtime::formatPicture(runtime::SystemClock::instance().now().time, "t6")));
    const engine::ScriptQueueEntry* current = highlighted();
    // The serial is copied out now because current points into shown_, which is replaced further
    // down.
    const std::uint64_t keep = current ? current->serial : 0;
    // The lock is held for the copy only.
    std::vector<engine::ScriptQueueEntry> entries =
        queue_ ? queue_->entries() : std::vector<engine::ScriptQueueEntry>{};
    // The sizes are compared first, since std::equal reads as many elements of shown_ as entries
    // has. Only serials count: a step that changes but keeps its serial does not cause a rebuild.
    const bool same = entries.size() == shown_.size() &&
                      std::equal(entries.begin(), entries.end(), shown_.begin(),
                                 [](const auto& a, const auto& b) { return a.serial == b.serial; });
    if (same)
        return;
    shown_ = std::move(entries);
    QTreeWidget* list = form_->ScriptList;
    // Holds back the list's signals while it is emptied and refilled; showDetail is therefore
    // called directly at the end.
    const QSignalBlocker quiet(list);
    list->clear();
    // The highlight follows its step, or goes to the first row when the step is gone. With serials
    // 5, 6, 7 and 6 highlighted, a new list 6, 7 selects row 0; a new list 5, 7 also selects row
    // 0, now for step 5.
    int select = shown_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const data::SCRIPTING step = shown_[i].step;
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(step.ID));
        item->setText(1, QString::number(step.Sequence));
        item->setText(2, qtext(runtime::clip(runtime::text(step.Action))));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (shown_[i].serial == keep)
            select = int(i);
    }
    if (select >= 0)
        list->setCurrentItem(list->topLevelItem(select));
    showDetail();
}

void ViewQueueScript::showDetail() {
    const engine::ScriptQueueEntry* entry = highlighted();
    form_->DetailText->setPlainText(entry ? qtext(QueueStepDetail(*entry)) : QString());
}

void ViewQueueScript::removeHighlighted() {
    const engine::ScriptQueueEntry* entry = highlighted();
    if (!entry || !queue_)
        return;
    const std::string_view action = runtime::clip(runtime::text(entry->step.Action));
    // No is the default button, and every answer but Yes leaves the queue as it is.
    if ((action == action::EndIf || action == engine::kEndOfScript) &&
        ui::dialogs().message(FlowQuestion, QueueDeleteTitle, ui::Icon::Question, ui::button::Yes | ui::button::No,
                              ui::button::No) != ui::button::Yes)
        return;
    // Gone already when the interpreter ran it meanwhile.
    queue_->remove(entry->serial);
    // Drops the row now rather than at the next timer event, and moves highlight and details to a
    // step still in the list.
    refresh();
    Select(form_->ScriptList);
}

ui::Level ViewQueueScript::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->DeleteButton)
        removeHighlighted();
    else if (control == form_->DetailsButton || control == form_->ScriptList)
        showDetail();
    else if (control == form_->TimeButton) {
        data::ThreadGlobals().DebugMode = 1;
        ui::ProcedureRegistry::global().call(BugReportProcedure);
    } else
        return WindowManager::TakeAccepted();
    return ui::Level::Benign;
}

ui::Level ViewQueueScript::TakeNewSelection() {
    if (Field() == form_->ScriptList)
        showDetail();
    return WindowManager::TakeNewSelection();
}

ui::Level ViewQueueScript::TakeWindowEvent() {
    // Every event also goes on to the base class, whether or not it was handled here.
    switch (Event()) {
    case ui::event::Timer:
        refresh();
        break;
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

} // namespace scripts
