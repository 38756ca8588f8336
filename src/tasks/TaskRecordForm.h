#pragma once
// What the three windows that write a task share: the thread's task buffer and its message, the files they open, the
// number a new task reserves, the fields they require, the start date's check and the way the record is made ready
// and written. The task editor, the script task wizard and the birthday wizard derive from it.

#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "desktop/ReqFldClass.h"
#include "runtime/Picture.h"
#include "schedule/QvScheduleStore.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"

#include <QTabWidget>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tasks {

class TaskRecordForm : public ui::WindowManager {
protected:
    using WindowManager::WindowManager;

    static data::SCHEDULE& sch() { return data::ThreadFiles().record<data::SCHEDULE>(); }

    // Opens SCHEDULE with its relations, CATEGORIES, HOLIDAYS and the other files given, counts the window among the
    // open task windows and makes SCHEDULE its primary file; false when a file does not open.
    template <class... Files> bool OpenTaskFiles() {
        data::QvFileSet& files = data::ThreadFiles();
        if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign ||
            files.Access<data::CATEGORIES>().Open() != runtime::Level::Benign ||
            files.Access<data::HOLIDAYS>().Open() != runtime::Level::Benign ||
            ((files.Access<Files>().Open() != runtime::Level::Benign) || ...))
            return false;
        filesOpen_ = true;
        ++files.globals().WizardThreadCount;
        primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::SCHEDULE>());
        store_ = std::make_unique<engine::QvScheduleStore>(files);
        SetPrimary(primary_.get());
        return true;
    }
    // Closes what OpenTaskFiles opened (the same files given), in the reverse order; false when nothing was open.
    template <class... Files> bool CloseTaskFiles() {
        store_.reset();
        if (!std::exchange(filesOpen_, false))
            return false;
        data::QvFileSet& files = data::ThreadFiles();
        (files.Access<Files>().Close(), ...);
        files.Access<data::HOLIDAYS>().Close();
        files.Access<data::CATEGORIES>().Close();
        files.Relate<data::SCHEDULE>().Close();
        --files.globals().WizardThreadCount;
        return true;
    }

    // Reserves the new task's number with a row written from the buffer: disabled, so the scheduler never runs a
    // half-made task. False when no number could be reserved.
    bool ReserveTaskNumber();
    // Whether this window reserved a number it has not saved a task under.
    bool Unsaved() const { return reserved_ && Response() != ui::RequestCompleted; }
    // Gives the reserved number back (the reserving row goes); Unsaved() no longer holds.
    void FreeTaskNumber();

    // Registers the required fields with the standard title and text; in a wizard each page checks its own.
    void RequireTaskFields(desktop::ReqFldClass& required,
                           std::initializer_list<std::pair<QWidget*, const char*>> fields, QTabWidget* wizardSheet);

    // The start date when it is no run day of the rule: "Date given does not match schedule type.", naming the
    // task's first run, once for each start and rule (leaving the date and OK's pass warn once); then the default
    // advance warning of [Warning] when its key Active is on (activeWhenNonZero: only a number other than 0 counts).
    void CheckStartDate(bool activeWhenNonZero);

    // Makes the buffer ready to be written: Month End alone in a Day of Month rule, the start moved to the rule's
    // first run day, then the record routine every task passes (defaults, change stamp, exceptions).
    void PrepareTask();
    // Signals the service program, puts the message into the record and lets the window manager write it.
    ui::Level WriteTask();

    // An empty WAV entry takes the file used last, a given one is remembered as that.
    void RememberWavFile();

    // The pictures of the task's dates (the user's date picture; the optional ones blank when empty) and times.
    struct TaskPictures {
        runtime::Picture date, optionalDate, time, optionalTime;
    };
    static TaskPictures Pictures();
    // Binds the control to the field and keeps the pair, so that what a reaction changed can be shown again.
    void BindTaskField(QWidget* control, ui::Field field);
    // What each kept field holds; ShowChangedFields shows again the controls whose fields changed since. The others
    // keep what was typed (during OK's pass, the controls not yet taken hold edits their fields have not seen).
    std::vector<std::string> FieldValues() const;
    void ShowChangedFields(const std::vector<std::string>& before);

    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    std::unique_ptr<engine::QvScheduleStore> store_;
    std::string message_; // the task's message memo

private:
    std::vector<std::pair<QWidget*, ui::Field>> fields_; // every control bound through BindTaskField
    std::string warned_;                                 // the start and rule the last start date warning was for
    bool reserved_ = false;
    bool filesOpen_ = false;
};

} // namespace tasks
