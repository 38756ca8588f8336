#include "reports/AskPicture.h"

#include "reports/CsvEngine.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui_AskPicture.h"

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 160;
constexpr int MinimumHeightUnits = 40;

} // namespace

AskPicture::AskPicture(std::string picture)
    : WindowManager(std::string(AskPictureProcedure)), picture_(std::move(picture)) {}

AskPicture::~AskPicture() = default;

std::string AskPicture::Ask(std::string_view picture) {
    AskPicture window{std::string(picture)};
    static_cast<ui::WindowManager&>(window).Run();
    return window.Result();
}

ui::Level AskPicture::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    form_ = std::make_unique<Ui::AskPicture>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    form_->Picture->setMaxLength(static_cast<int>(CsvEngine::MaxPicture));
    form_->Picture->setText(QString::fromStdString(picture_));
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    Select(form_->Picture);
    return ui::Level::Benign;
}

bool AskPicture::valid(bool tell) {
    if (form_->Picture->text().startsWith('@'))
        return true;
    if (tell)
        ui::dialogs().message(InvalidPictureText, InvalidPictureTitle, ui::Icon::Exclamation);
    Select(form_->Picture);
    return false;
}

ui::Level AskPicture::TakeAccepted() {
    // The entry is checked as the user leaves it. A click on OK leaves it too, so what follows a refusal of the
    // same text (OK, or the entry left once more) keeps the window open without saying it again.
    const bool again = refused_ && form_->Picture->text() == refusedText_;
    refused_ = false;
    if (Field() == form_->Picture || Field() == OkControl()) {
        if (!valid(!again)) {
            refused_ = true;
            refusedText_ = form_->Picture->text();
            return ui::Level::Notify;
        }
    }
    if (Field() == OkControl()) {
        result_ = form_->Picture->text().toStdString();
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

} // namespace reports
