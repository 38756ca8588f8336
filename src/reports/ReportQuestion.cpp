/*
 * Shows a question with Yes, No and Cancel and hands back the button chosen. The answer starts as
 * Cancel and only Yes or No replaces it, so a window closed in another way counts as Cancel.
 * AskPreview creates the window, runs it until it closes and then reads the answer.
 */
#include "reports/ReportQuestion.h"

#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui_ReportQuestion.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace reports {

// An empty caption or text falls back to the built-in wording, each on its own.
ReportQuestion::ReportQuestion(const print::ReportDisplayStrings& texts)
    : WindowManager(std::string(ReportQuestionProcedure)),
      title_(texts.AskPrvwDialogTitle.empty() ? std::string(PreviewCaption) : texts.AskPrvwDialogTitle),
      text_(texts.AskPrvwDialogText.empty() ? std::string(PreviewQuestion) : texts.AskPrvwDialogText),
      answer_(ui::button::Cancel) {}

ReportQuestion::~ReportQuestion() = default;

ui::Level ReportQuestion::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    form_ = std::make_unique<Ui::ReportQuestion>();
    Open(*form_);
    Window()->setWindowTitle(QString::fromStdString(title_));
    form_->QuestionText->setText(QString::fromStdString(print::shownText(text_)));
    const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    form_->Icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    const QFontMetrics metrics(form_->QuestionText->font());
    // A short question gets its own width plus 8 pixels, a long one at most 60 average characters.
    // With 7-pixel characters the limit is 420, so a text 300 pixels wide gets 308.
    form_->QuestionText->setMinimumWidth(
        std::min(metrics.horizontalAdvance(QString::fromStdString(text_)) + 8, metrics.averageCharWidth() * 60));
    ui::KeepLayoutMinimum(Window());
    SetCancelControl(form_->CancelButton);
    form_->YesButton->setFocus();
    return ui::Level::Benign;
}

ui::Level ReportQuestion::TakeAccepted() {
    if (Field() == form_->YesButton || Field() == form_->NoButton) {
        answer_ = Field() == form_->YesButton ? ui::button::Yes : ui::button::No;
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    // Cancel is left to the base class, and answer_ keeps its starting value.
    return WindowManager::TakeAccepted();
}

int AskPreview(const print::ReportDisplayStrings& texts) {
    ReportQuestion question(texts);
    static_cast<ui::WindowManager&>(question).Run();
    return question.Answer();
}

} // namespace reports
