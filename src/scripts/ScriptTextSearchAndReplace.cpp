/*
 * Runs the search window over an edit box owned by the caller. The entries are bound to find_ and
 * replacement_, so TakeAccepted calls Update before findNext or replaceAll reads them. Both work
 * on the editor directly and report through StatusText. In find-only mode the replace controls are
 * hidden and the replace branch is closed off as well.
 */
#include "scripts/ScriptTextSearchAndReplace.h"

#include "platform/WindowFinder.h"
#include "runtime/FixedText.h"
#include "ui/Requests.h"
#include "ui_ScriptTextSearchAndReplace.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace scripts {

namespace {

constexpr int MinimumWidthUnits = 220;
constexpr int MinimumHeightUnits = 70;

// Counts matches that do not overlap: "aa" in "aaaa" is found at 0 and 2, giving 2. An empty find
// would match at the same place forever, so replaceAll returns before calling this when find_ is
// empty.
std::size_t occurrences(const std::string& text, const std::string& find) {
    std::size_t count = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size()))
        ++count;
    return count;
}

} // namespace

// The editor is held by reference and must outlive this window.
ScriptTextSearchAndReplace::ScriptTextSearchAndReplace(QPlainTextEdit& editor, bool findOnly)
    : WindowManager(std::string(ScriptTextSearchAndReplaceProcedure)), editor_(editor), findOnly_(findOnly) {}

ScriptTextSearchAndReplace::~ScriptTextSearchAndReplace() = default;

ui::Level ScriptTextSearchAndReplace::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    form_ = std::make_unique<Ui::ScriptTextSearchAndReplace>();
    Open(*form_);
    if (findOnly_) {
        Window()->setWindowTitle(QStringLiteral("Search"));
        for (QWidget* replacing :
             {static_cast<QWidget*>(form_->ReplacePrompt), static_cast<QWidget*>(form_->ReplaceEntry),
              static_cast<QWidget*>(form_->ReplaceAllButton)})
            replacing->hide();
    }
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    // A selection in the editor becomes the first search text.
    if (editor_.textCursor().hasSelection())
        find_ = editor_.textCursor().selectedText().toStdString();
    Bind(form_->FindEntry, ui::TextField(find_));
    Bind(form_->ReplaceEntry, ui::TextField(replacement_));
    SetCancelControl(form_->CloseButton);
    return ui::Level::Benign;
}

void ScriptTextSearchAndReplace::findNext() {
    if (find_.empty())
        return;
    const QString wanted = QString::fromStdString(find_);
    QTextDocument::FindFlags flags;
    if (form_->MatchCaseCheck->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    // A successful find selects the match and moves the editor's cursor there, so the next call
    // goes on from that point.
    if (!editor_.find(wanted, flags)) {
        // From the top once more.
        QTextCursor top = editor_.textCursor();
        // textCursor() returns a copy; moving it has no effect on the editor until setTextCursor
        // hands it back.
        top.movePosition(QTextCursor::Start);
        editor_.setTextCursor(top);
        if (!editor_.find(wanted, flags)) {
            form_->StatusText->setText(QStringLiteral("Not found."));
            return;
        }
    }
    form_->StatusText->setText({});
}

void ScriptTextSearchAndReplace::replaceAll() {
    if (find_.empty())
        return;
    const bool ignoreCase = !form_->MatchCaseCheck->isChecked();
    std::string text = editor_.toPlainText().toStdString();
    const std::size_t count =
        ignoreCase ? occurrences(runtime::upper(text), runtime::upper(find_)) : occurrences(text, find_);
    // With no match the document is left untouched, so no empty undo step is added.
    if (count > 0) {
        platform::ReplaceAll(text, find_, replacement_, ignoreCase);
        // One undo step in the edit box.
        QTextCursor all(editor_.document());
        // Inserting over a full selection keeps the undo history, which setPlainText would clear.
        all.select(QTextCursor::Document);
        all.insertText(QString::fromStdString(text));
    }
    form_->StatusText->setText(QString::number(count) + (count == 1 ? " replacement." : " replacements."));
}

ui::Level ScriptTextSearchAndReplace::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->FindNextButton) {
        Update();
        findNext();
    } else if (control == form_->ReplaceAllButton && !findOnly_) {
        Update();
        replaceAll();
    } else if (control == form_->CloseButton) {
        SetResponse(ui::RequestCompleted);
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

} // namespace scripts
