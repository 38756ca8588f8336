#pragma once
// "Advanced...": the start options of a "Start Program" step (wait for the program's end and for how long, window
// mode, start type, priority, translate), written into the step only by OK.

#include "data/QvRecords.h"
#include "ui/WindowManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class UpdateScriptingStartProgramAdvanced;
}

namespace scripts {

inline constexpr std::string_view UpdateScriptingStartProgramAdvancedProcedure = "UpdateScriptingStartProgramAdvanced";

// The window's values, read from and written to a step.
struct StartProgramOptions {
    bool wait = false;
    std::int32_t stopAfter = 0;
    std::string mode;     // one of the window mode texts
    std::string verb;     // start type
    std::string priority; // "Low", "Normal" or "High"
    bool translate = false;

    static StartProgramOptions of(const data::SCRIPTING& step);
    void writeTo(data::SCRIPTING& step) const;
};

class UpdateScriptingStartProgramAdvanced final : public ui::WindowManager {
public:
    // step: the step being edited, changed only by OK.
    explicit UpdateScriptingStartProgramAdvanced(data::SCRIPTING& step);
    ~UpdateScriptingStartProgramAdvanced() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    void setStates();

    std::unique_ptr<Ui::UpdateScriptingStartProgramAdvanced> form_;
    data::SCRIPTING& step_;
    StartProgramOptions options_;
};

} // namespace scripts
