/*
 * Lets a test write a scripting record as one chained expression and compare records as text. A
 * builder starts from a cleared record, each chained call fills one or two fields and returns the
 * same builder, and the result converts to a record by copy where one is expected. The Fields
 * functions then turn a record or a whole script into lines naming just what is set, so that two
 * steps compare as plain strings.
 */
#pragma once
// Script steps built field by field, and their fields as text for comparisons that show what differs.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace scripts::test {

class StepBuilder {
public:
    explicit StepBuilder(std::string_view action, data::LONG id = 0, data::LONG sequence = 0) {
        // The member has no initializer, so this gives the fields no call sets a defined start. It
        // has to come before the assignments, or it would wipe them.
        data::clearRecord(step_);
        step_.ID = id;
        step_.Sequence = sequence;
        runtime::setText(step_.Action, action);
    }

    StepBuilder& keys(std::string_view v) { return set(step_.Keystrokes, v); }
    StepBuilder& seconds(data::LONG v) {
        step_.SecondsToWait = v;
        return *this;
    }
    StepBuilder& waitFor(std::string_view v) { return set(step_.WaitForWindow, v); }
    StepBuilder& focus(std::string_view v) { return set(step_.FocusOnWindow, v); }
    StepBuilder& existence(std::string_view v) { return set(step_.WindowExistance, v); }
    StepBuilder& checkTitle(std::string_view v) { return set(step_.WindowTitleToCheckFor, v); }
    StepBuilder& ifTime(std::string_view v) { return set(step_.IfTimeElapsed, v); }
    StepBuilder& elapsed(data::LONG v) {
        step_.TimeElapsed = v;
        return *this;
    }
    StepBuilder& nextTask(data::LONG v) {
        step_.NextTaskID = v;
        return *this;
    }
    StepBuilder& user(std::string_view v) { return set(step_.NetworkUser, v); }
    StepBuilder& changed(data::LONG date, data::LONG time) {
        step_.LastChangeDate = date;
        step_.LastChangeTime = time;
        return *this;
    }
    StepBuilder& email(data::LONG v) {
        step_.EmailID = v;
        return *this;
    }
    StepBuilder& command(std::string_view v) { return set(step_.Command, v); }
    StepBuilder& path(std::string_view v) { return set(step_.Path, v); }
    StepBuilder& ddeType(std::string_view v) { return set(step_.DDEType, v); }
    StepBuilder& app(std::string_view v) { return set(step_.DDEApplicationName, v); }
    StepBuilder& topic(std::string_view v) { return set(step_.DDEApplicationTopic, v); }
    StepBuilder& linkItem(std::string_view v) { return set(step_.DDELinkItem, v); }
    StepBuilder& ddeCommand(std::string_view v) { return set(step_.DDECommand, v); }

    // Left implicit so that a chain can be passed straight to a store's add or listed in a vector
    // of records. The copy outlives the temporary builder, while the reference from get() does
    // not.
    operator data::SCRIPTING() const { return step_; }
    const data::SCRIPTING& get() const { return step_; }

private:
    // Taking the field as an array reference keeps its size N for setText; a plain pointer would
    // lose it. Numeric fields are therefore assigned directly instead.
    template <std::size_t N> StepBuilder& set(char (&field)[N], std::string_view v) {
        runtime::setText(field, v);
        return *this;
    }
    data::SCRIPTING step_;
};

inline StepBuilder Step(std::string_view action) {
    return StepBuilder(action);
}

// Every field that is not empty or zero, as "Name=value" lines; control characters shown as <n>.
inline std::string Fields(const data::SCRIPTING& s, bool withKey = true) {
    std::string out;
    // An empty value gives no line, so unset and emptied fields look alike. A Command of "a",
    // carriage return, line feed shows as "Command=a<13><10>".
    auto show = [&](std::string_view name, std::string_view value) {
        if (value.empty())
            return;
        out += std::string(name) + "=";
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // the test for control characters.
        for (unsigned char c : value)
            out += c < 0x20 ? "<" + std::to_string(c) + ">" : std::string(1, static_cast<char>(c));
        out += "\n";
    };
    auto num = [&](std::string_view name, data::LONG value) {
        if (value != 0)
            show(name, std::to_string(value));
    };
    // Without the key, equal steps of different tasks or positions give equal text.
    if (withKey) {
        num("ID", s.ID);
        num("Sequence", s.Sequence);
    }
    using runtime::text;
    show("Action", text(s.Action));
    show("Keystrokes", text(s.Keystrokes));
    num("SecondsToWait", s.SecondsToWait);
    show("WaitForWindow", text(s.WaitForWindow));
    show("FocusOnWindow", text(s.FocusOnWindow));
    show("WindowExistance", text(s.WindowExistance));
    show("WindowTitleToCheckFor", text(s.WindowTitleToCheckFor));
    show("IfTimeElapsed", text(s.IfTimeElapsed));
    num("TimeElapsed", s.TimeElapsed);
    num("NextTaskID", s.NextTaskID);
    show("NetworkUser", text(s.NetworkUser));
    num("LastChangeDate", s.LastChangeDate);
    num("LastChangeTime", s.LastChangeTime);
    num("OriginalID", s.OriginalID);
    num("EmailID", s.EmailID);
    show("Command", text(s.Command));
    show("Path", text(s.Path));
    show("DDEType", text(s.DDEType));
    show("DDEApplicationName", text(s.DDEApplicationName));
    show("DDEApplicationTopic", text(s.DDEApplicationTopic));
    show("DDELinkItem", text(s.DDELinkItem));
    show("DDECommand", text(s.DDECommand));
    return out;
}

// The "--" after each step keeps the step boundaries visible, so a field that moved to a
// neighbouring step still shows as a difference.
inline std::string Fields(const std::vector<data::SCRIPTING>& steps, bool withKey = true) {
    std::string out;
    for (const data::SCRIPTING& step : steps)
        out += Fields(step, withKey) + "--\n";
    return out;
}

// Control characters of a text shown as <n>, so a failing comparison of script texts is readable.
inline std::string Visible(std::string_view text) {
    std::string out;
    for (unsigned char c : text)
        out += c < 0x20 ? "<" + std::to_string(c) + ">" : std::string(1, static_cast<char>(c));
    return out;
}

} // namespace scripts::test
