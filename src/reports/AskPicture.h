#pragma once
// "Enter Picture...": the display picture a CSV column is written or read with. The answer must begin with "@"
// (checked when the entry is left and on OK); Cancel, or closing the window, answers a blank picture and the caller
// keeps the old one.

#include "ui/WindowManager.h"

#include <QString>

#include <memory>
#include <string>

namespace Ui {
class AskPicture;
}

namespace reports {

inline constexpr std::string_view AskPictureProcedure = "AskPicture";
inline constexpr std::string_view InvalidPictureText = "Pictures must begin with \"@\"";
inline constexpr std::string_view InvalidPictureTitle = "Invalid Picture!";

class AskPicture final : public ui::WindowManager {
public:
    explicit AskPicture(std::string picture);
    ~AskPicture() override;

    // Runs the window on the caller's thread: the new picture, or blank when cancelled.
    static std::string Ask(std::string_view picture);
    const std::string& Result() const { return result_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    bool valid(bool tell);

    std::string picture_;
    std::string result_;
    bool refused_ = false; // the last event refused the text below
    QString refusedText_;
    std::unique_ptr<Ui::AskPicture> form_;
};

} // namespace reports
