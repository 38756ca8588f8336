#pragma once
// Search and replace over a text window's edit box: find the next occurrence (from the cursor, then from the top)
// and replace every occurrence at once, with or without regard to case. Over a text that is only shown, it finds.

#include "ui/WindowManager.h"

#include <memory>
#include <string>

class QPlainTextEdit;

namespace Ui {
class ScriptTextSearchAndReplace;
}

namespace scripts {

inline constexpr std::string_view ScriptTextSearchAndReplaceProcedure = "ScriptTextSearchAndReplace";

class ScriptTextSearchAndReplace final : public ui::WindowManager {
public:
    ScriptTextSearchAndReplace(QPlainTextEdit& editor, bool findOnly = false);
    ~ScriptTextSearchAndReplace() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    void findNext();
    void replaceAll();

    std::unique_ptr<Ui::ScriptTextSearchAndReplace> form_;
    QPlainTextEdit& editor_;
    bool findOnly_;
    std::string find_;
    std::string replacement_;
};

} // namespace scripts
