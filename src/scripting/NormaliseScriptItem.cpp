/*
 * Rewrites the older wordings of one script step in place: the action name picks the single field
 * to look at, and that field gets the current word. Running it again on its own result changes
 * nothing.
 */
#include "scripting/NormaliseScriptItem.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"

namespace scripts {

void NormaliseScriptItem(data::SCRIPTING& step) {
    using runtime::setText;
    using runtime::text;
    std::string_view name = text(step.Action);
    if (name == action::SendKeystrokes) {
        setText(step.Action, action::SendKeys);
    } else if (name == action::IfWindow) {
        // "Does not exist" has no final s, so it does not contain "exists" and stays on the
        // negative side.
        bool exists = runtime::lower(text(step.WindowExistance)).find("exists") != std::string::npos;
        setText(step.WindowExistance, exists ? test::Exists : test::DoesNotExist);
    } else if (name == action::IfTimeElapsed) {
        bool greater = runtime::lower(text(step.IfTimeElapsed)).find("grea") != std::string::npos;
        setText(step.IfTimeElapsed, greater ? test::GreaterThan : test::LessThan);
    } else if (name == action::Wait) {
        // Only these three words are mapped; anything else, such as OR, is kept as stored.
        std::string condition = runtime::upper(text(step.DDEApplicationName));
        if (condition == "AND" || condition == "BOTH")
            setText(step.DDEApplicationName, test::Both);
        else if (condition == "EITHER")
            setText(step.DDEApplicationName, test::Either);
    }
}

} // namespace scripts
