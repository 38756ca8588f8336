#pragma once
// The task editor and the category windows on a real data folder: the configuration store in it, a sound player
// that records what it plays, and a few categories.

#include "TaskWindowFixture.h"
#include "common/ConfigurationStore.h"
#include "platform/FakeSoundPlayer.h"
#include "support/PackedField.h"
#include "tasks/TaskWindowServices.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"

#include <functional>
#include <memory>

namespace taskstest {

class TaskEditorTest : public TaskWindowTest {
protected:
    TaskEditorTest() {
        files.Relate<data::CONFIGURATION>().Open(); // made when missing
        files.Relate<data::CONFIGURATION>().Close();
        for (const char* name : {"General", "Home", "Work"})
            addCategory(name);
    }

    void addCategory(std::string_view name) {
        auto& access = files.Access<data::CATEGORIES>();
        access.Open();
        runtime::setText(files.record<data::CATEGORIES>().Category, name);
        files.File<data::CATEGORIES>().add();
        access.Close();
    }

    // Opens the editor with the request (and a preset type) on a thread of its own, as a list calls it on its
    // thread: with the task fetched there (fetch), and the thread's buffers prepared as the caller leaves them.
    void openEditor(int request, std::string_view presetType = {}, std::int32_t fetch = 0,
                    std::function<void(data::QvFileSet&)> prepare = {}) {
        runtime::setText(globals->GLO.PrimeTaskType, presetType);
        response = -1;
        driver.start([this, request, fetch, prepare] {
            data::QvFileSet& own = data::ThreadFiles();
            editorFiles = &own;
            if (fetch) {
                own.Access<data::SCHEDULE>().Open();
                own.record<data::SCHEDULE>().ID = fetch;
                EXPECT_EQ(own.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
            }
            if (prepare)
                prepare(own);
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call("UpdateSchedule");
            response = ui::GlobalResponse();
            if (fetch)
                own.Access<data::SCHEDULE>().Close();
        });
    }
    // The task buffer of the editor's thread.
    data::SCHEDULE& edited() { return editorFiles->record<data::SCHEDULE>(); }
    ui::WindowManager* editor() { return driver.window("UpdateSchedule"); }
    std::string title() { return editor() ? editor()->Window()->windowTitle().toStdString() : std::string(); }
    // Shown, whichever tab is in front.
    bool visible(const char* name) { return !qobject_cast<QWidget*>(driver.control(name))->isHidden(); }
    bool enabled(const char* name) { return qobject_cast<QWidget*>(driver.control(name))->isEnabled(); }

    std::vector<data::SCHEDULE> tasks() { return rows<data::SCHEDULE>(data::SCHEDULE::KeyID); }
    std::string messageOf(std::int32_t id) {
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        const data::SCHEDULE kept = sch();
        sch().ID = id;
        std::string memo;
        if (files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID) == runtime::ErrorCode::NoError)
            memo = files.File<data::SCHEDULE>().memo(0);
        sch() = kept;
        access.Close();
        return memo;
    }
    std::vector<std::int32_t> stepOwners() {
        std::vector<std::int32_t> owners;
        for (const data::SCRIPTING& step : rows<data::SCRIPTING>(data::SCRIPTING::KeyID))
            owners.push_back(testsupport::byValue(step.ID));
        return owners;
    }
    void addStep(std::int32_t task, std::int32_t sequence) {
        auto& access = files.Access<data::SCRIPTING>();
        access.Open();
        files.record<data::SCRIPTING>() = {};
        files.record<data::SCRIPTING>().ID = task;
        files.record<data::SCRIPTING>().Sequence = sequence;
        runtime::setText(files.record<data::SCRIPTING>().Action, "Comment");
        files.File<data::SCRIPTING>().add();
        access.Close();
    }
    // A task written straight to the file; the buffer keeps it.
    std::int32_t addTask(std::string_view description, std::string_view type = "Display Message") {
        auto& access = files.Relate<data::SCHEDULE>();
        access.Open();
        sch() = {};
        files.Access<data::SCHEDULE>().PrimeRecord();
        runtime::setText(sch().Description, description);
        runtime::setText(sch().TaskType, type);
        runtime::setText(sch().ScheduleType, "Day of Week");
        runtime::setText(sch().Category, "Work");
        sch().Monday = 1;
        sch().Date = Today + 5; // Monday 27 March
        sch().Time = Now;
        sch().Disabled = 0;
        files.File<data::SCHEDULE>().setMemo(0, std::string(description) + " now");
        files.Access<data::SCHEDULE>().Insert();
        const std::int32_t id = sch().ID;
        const data::SCHEDULE kept = sch();
        access.Close();
        sch() = kept;
        files.File<data::SCHEDULE>().setMemo(0, std::string(description) + " now");
        return id;
    }

    std::unique_ptr<engine::ConfigurationStore> configuration = std::make_unique<engine::ConfigurationStore>(
        folder.path(), ui::dialogs(), folder.path(), folder.path() / "win.ini");
    platform::FakeSoundPlayer sound;
    tasks::TaskWindowServices services{*configuration, sound, folder.path()};
    int response = -1;
    data::QvFileSet* editorFiles = nullptr;
};

} // namespace taskstest
