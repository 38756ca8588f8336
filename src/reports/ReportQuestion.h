#pragma once
// The preview question a report asks before it reads its rows: Yes previews, No prints at once, Cancel ends the
// report. Its caption and text are the report texts' (AskPrvwDialogTitle, AskPrvwDialogText).

#include "print/ReportDisplayStrings.h"
#include "ui/WindowManager.h"

#include <memory>

namespace Ui {
class ReportQuestion;
}

namespace reports {

inline constexpr std::string_view ReportQuestionProcedure = "ReportQuestion";
inline constexpr std::string_view PreviewCaption = "Preview";
inline constexpr std::string_view PreviewQuestion = "Do you wish to PREVIEW this Report?";

class ReportQuestion final : public ui::WindowManager {
public:
    explicit ReportQuestion(const print::ReportDisplayStrings& texts);
    ~ReportQuestion() override;

    // ui::button::Yes, No or Cancel.
    int Answer() const { return answer_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::ReportQuestion> form_;
    std::string title_;
    std::string text_;
    int answer_ = 0;
};

// Asks the question; answers ui::button::Yes, No or Cancel.
int AskPreview(const print::ReportDisplayStrings& texts);

} // namespace reports
