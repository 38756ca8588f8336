#include "common/StandardWarning.h"

#include "common/Halt.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"

#include <string>

namespace engine {

int StandardWarning(int number, std::string_view text1, const runtime::FileErrorState& error) {
    const std::string file(runtime::clip(text1));
    const std::string err = error.description();
    ui::Dialogs& dialogs = ui::dialogs();
    switch (number) {
    case warning::InvalidKey: {
        const int answer = dialogs.message(file + " key file is invalid.  Do you want to rebuild the key?",
                                           "Invalid Key", ui::Icon::Exclamation, ui::button::Yes | ui::button::No);
        if (answer != ui::button::Yes)
            Halt(halt::InvalidKey);
        return answer;
    }
    case warning::KeyRebuildError: {
        const int answer =
            dialogs.message("Error: (" + err + ") repairing key for " + file + ".  Press OK to end this application.",
                            "Key Rebuild Error", ui::Icon::Information);
        Halt(halt::KeyRebuildError);
        return answer;
    }
    case warning::FileCreationError: {
        const int answer =
            dialogs.message("Error: (" + err + ") creating " + file + ".  Press OK to end this application.",
                            "File Creation Error", ui::Icon::Information);
        Halt(halt::FileCreationError);
        return answer;
    }
    case warning::CreatedFileOpenError: {
        const int answer = dialogs.message("Error: (" + err + ") opening created file:" + file +
                                               ".  Press OK to end this application.",
                                           "File Creation Error", ui::Icon::Information);
        Halt(halt::FileCreationError);
        return answer;
    }
    case warning::AutoIncrementError:
        return dialogs.message("Attempts to automatically number this record have failed.  Error: " + err + ".",
                               "Auto Increment Error", ui::Icon::Information, ui::button::Retry | ui::button::Cancel,
                               ui::button::Cancel);
    case warning::FileAccessError:
        return dialogs.message("File (" + file + ") could not be opened.  Error: " + err + ".", "File Access Error",
                               ui::Icon::Information);
    case warning::RecordRetrievalError:
        return dialogs.message("Error: (" + err + ") attempting to access a record from the " + file +
                                   " file.  Returning to previous window.",
                               "Record Retrieval Error", ui::Icon::Information);
    case warning::ViewOpenError:
        return dialogs.message("Error: (" + err +
                                   ") attempting to open the current VIEW. Filter and Range Limits ignored.",
                               "View Open Error", ui::Icon::Information);
    default:
        return 0;
    }
}

int StandardWarningNoText(int number, const runtime::FileErrorState& error) {
    return StandardWarning(number, {}, error);
}

} // namespace engine
