#include "app/PasswordValidation.h"

#include "app/UserLock.h"
#include "common/EventLog.h"
#include "common/FrameEvents.h"
#include "common/PasswordHash.h"
#include "common/ProgramServices.h"
#include "data/QvGlobals.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui_PasswordValidation.h"

namespace engine {

namespace {
constexpr std::size_t EntrySize = 128;
} // namespace

int fPasswordValidation() {
    const UserLock& lock = userLock();
    if (!lock.LockOn || lock.UnlockedForRun)
        return 1;
    PasswordValidation prompt;
    static_cast<ui::WindowManager&>(prompt).Run();
    return prompt.Result();
}

PasswordValidation::PasswordValidation()
    : WindowManager(std::string(PasswordValidationProcedure)), form_(std::make_unique<Ui::PasswordValidation>()) {}

PasswordValidation::~PasswordValidation() = default;

ui::Level PasswordValidation::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(*form_);
    SetCancelControl(form_->CancelButton);
    form_->PasswordEntry->setMaxLength(int(EntrySize));
    Bind(form_->PasswordEntry, ui::TextField(entered_));
    Bind(form_->UnlockCheck, ui::NumberField(unlock_));
    return ui::Level::Benign;
}

ui::Level PasswordValidation::TakeAccepted() {
    if (Field() == form_->OkButton) {
        Update();
        UserLock& lock = userLock();
        if (LockPasswordMatches(entered_, lock.LockPassword)) {
            result_ = 1;
            lock.UnlockedForRun = unlock_ != 0;
            // The frame's title says so at once, even while its tick waits.
            if (lock.UnlockedForRun)
                ui::LogicalThreads::instance().post(EVENT::TickWanted, data::globals().GLO.MainThread);
            // Typed once, the password is known again: the log hides it from now on, and one kept as typed by an
            // older version goes out of the store for its hash.
            KeepOutOfEventLog(LockPasswordText(entered_, EntrySize), SecretCase::Any);
            lock.LockPassword = KeepLockPasswordHashed(lock.LockPassword, programServices().configuration);
        } else {
            result_ = 0;
            ui::dialogs().message(WrongPasswordText, WrongPasswordCaption, ui::Icon::Exclamation, ui::button::Ok);
        }
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

} // namespace engine
