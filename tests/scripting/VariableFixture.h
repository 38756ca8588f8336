/*
 * Lets tests drive script variables without a real clipboard, window or contacts file. One
 * recording environment serves both interfaces that ScriptVariables asks for and is therefore
 * passed to it twice. Tests set its public members first, run the variables, then read the values
 * or the log back.
 */
#pragma once
// Script variables over a recording environment and a clock standing at Wednesday 5 March 2025, 09:05:30.

#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/PictureSettings.h"
#include "scripting/ScriptVariables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

class RecordingVariableEnvironment : public engine::VariableEnvironment, public engine::EventLogSink {
public:
    std::string clipboard;
    std::string focus;
    std::string dateFormat = "d3";
    bool debug = false;
    std::map<std::int32_t, data::CONTACT> contacts;
    std::vector<std::pair<std::string, std::string>> log; // label, text

    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override { clipboard = text; }
    std::string FocusText() override { return focus; }
    bool FetchContact(std::int32_t clientId, data::CONTACT& row) override {
        auto it = contacts.find(clientId);
        if (it == contacts.end())
            return false;
        // The row is written just when the contact exists; for an unknown id the caller's row
        // stays as it was.
        row = it->second;
        return true;
    }
    std::string DateFormat() override { return dateFormat; }
    bool DebugMode() override { return debug; }
    // The text arrives first, but the pair is stored with the label first.
    void WriteLog(std::string_view text, std::string_view label) override { log.emplace_back(label, text); }
};

inline const std::int32_t kToday = runtime::makeDate(3, 5, 2025);
inline const std::int32_t kNow = runtime::makeTime(9, 5, 30);

class VariableFixture : public ::testing::Test {
protected:
    // The picture settings are shared by the whole process, so each test starts by putting the
    // defaults back.
    VariableFixture() { runtime::PictureSettings::setCurrent(runtime::PictureSettings()); }

    runtime::FixedClock clock{kToday, kNow};
    data::GlobalQueue<data::VarQEntry> queue;
    RecordingVariableEnvironment environment;
    // Built from the members above it, which must stay declared first.
    engine::ScriptVariables variables{queue, environment, environment, clock};

    std::string value(std::string_view name) {
        const auto entry = variables.Find(name);
        return entry ? std::string(runtime::text(entry->StringValue)) : "<none>";
    }
};

} // namespace enginetest
