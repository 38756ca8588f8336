#pragma once
// The user-lock prompt ("Password Required"). fPasswordValidation answers 1 when the caller may go on: at once
// while the lock is off or the program is unlocked for the run, otherwise after the right password. A wrong one is
// refused with one message and no second try.

#include "ui/WindowManager.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class PasswordValidation;
}

namespace engine {

inline constexpr std::string_view PasswordValidationProcedure = "fPasswordValidation";
inline constexpr std::string_view WrongPasswordText = "The password you have entered is incorrect.";
inline constexpr std::string_view WrongPasswordCaption = "Access Denied";

// Runs on the caller's thread; 1 granted, 0 refused.
int fPasswordValidation();

class PasswordValidation : public ui::WindowManager {
public:
    PasswordValidation();
    ~PasswordValidation() override;

    int Result() const { return result_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::PasswordValidation> form_;
    std::string entered_;
    unsigned char unlock_ = 0;
    int result_ = 0;
};

} // namespace engine
