/*
 * Turns a warning number into a message box description, then shows it and decides whether the
 * program ends. StandardWarningBox::of only builds the description; ShowStandardWarning lets
 * runtime::TellDamage hold back some of the boxes, asks through ui::dialogs() and passes the halt
 * text to the caller's function. If that function returns, the button pressed is still answered.
 */
#include "data/StandardWarningBox.h"

#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"

namespace data {

std::optional<StandardWarningBox> StandardWarningBox::of(int number, std::string_view text1,
                                                         const runtime::FileErrorState& error) {
    // A failure that lies in another file than the one opened (or in the file on disk the system refused) names it.
    const std::string file = error.file.empty() ? std::string(runtime::clip(text1)) : error.file;
    const std::string err = error.description();
    const std::string endIt = ".  Press OK to end this application.";
    // Icon, buttons and default button keep the struct's defaults (Information, Ok, 0) unless a
    // case changes them. The halt text is stored as a view, so it must outlive the box, as the
    // constants in namespace halt do.
    auto box = [](std::string text, std::string title, std::string_view halt = {}) {
        StandardWarningBox made;
        made.text = std::move(text);
        made.title = std::move(title);
        made.halt = halt;
        return made;
    };
    switch (number) {
    case warning::InvalidFile:
        return box("Error: (" + err + ") accessing " + file + endIt, "Invalid File", halt::InvalidFile);
    case warning::InvalidKey: {
        StandardWarningBox question =
            box(file + " key file is invalid.  Do you want to rebuild the key?", "Invalid Key", halt::InvalidKey);
        question.icon = ui::Icon::Exclamation;
        question.buttons = ui::button::Yes | ui::button::No;
        // Yes is the one answer that keeps the program running; No ends it with halt::InvalidKey.
        question.goesOnAfter = ui::button::Yes;
        return question;
    }
    case warning::KeyRebuildError:
        return box("Error: (" + err + ") repairing key for " + file + endIt, "Key Rebuild Error",
                   halt::KeyRebuildError);
    case warning::FileCreationError:
        return box("Error: (" + err + ") creating " + file + endIt, "File Creation Error", halt::FileCreationError);
    case warning::CreatedFileOpenError:
        return box("Error: (" + err + ") opening created file:" + file + endIt, "File Creation Error",
                   halt::FileCreationError);
    case warning::AutoIncrementError: {
        StandardWarningBox question = box(
            "Attempts to automatically number this record have failed.  Error: " + err + ".", "Auto Increment Error");
        question.buttons = ui::button::Retry | ui::button::Cancel;
        // Cancel is also what ShowStandardWarning answers when this box is held back, so an unseen
        // question does not come back as Retry.
        question.defaultButton = ui::button::Cancel;
        return question;
    }
    case warning::FileAccessError:
        return box("File (" + file + ") could not be opened.  Error: " + err + ".", "File Access Error");
    case warning::RecordRetrievalError:
        return box("Error: (" + err + ") attempting to access a record from the " + file +
                       " file.  Returning to previous window.",
                   "Record Retrieval Error");
    case warning::ViewOpenError:
        return box("Error: (" + err + ") attempting to open the current VIEW. Filter and Range Limits ignored.",
                   "View Open Error");
    default:
        return std::nullopt;
    }
}

int ShowStandardWarning(int number, std::string_view file, const runtime::FileErrorState& error,
                        const std::function<void(std::string_view)>& halt) {
    const std::optional<StandardWarningBox> box = StandardWarningBox::of(number, file, error);
    if (!box)
        return 0;
    // A damaged file is told of once in the whole program, by the warnings after which the program goes on; one
    // after which it ends (an open that failed) is always shown.
    const bool goesOn = number == warning::RecordRetrievalError || number == warning::ViewOpenError ||
                        number == warning::AutoIncrementError;
    // goesOn is tested first, so TellDamage is not asked about the other warnings. A box held back
    // still needs an answer, its default button or else Ok: warning 25 gives Cancel, 35 and 36
    // give Ok.
    if (goesOn && !runtime::TellDamage(error, true))
        return box->defaultButton != 0 ? box->defaultButton : ui::button::Ok;
    const int answer = ui::dialogs().message(box->text, box->title, box->icon, box->buttons, box->defaultButton);
    // With goesOnAfter 0 any answer halts. The halt function must be callable whenever the box has
    // a halt text, since an empty std::function throws.
    if (!box->halt.empty() && (box->goesOnAfter == 0 || answer != box->goesOnAfter))
        halt(box->halt);
    return answer;
}

} // namespace data
