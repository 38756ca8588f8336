/*
 * Reports a fatal error and, depending on the thread it is met on, starts the close-down of the
 * whole program. The first such halt is kept for ProgramHalt to return.
 */
#include "common/Halt.h"

#include "data/QvGlobals.h"
#include "ui/ConsoleDialogs.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/QtDialogs.h"

#include <QCoreApplication>

#include <iostream>

namespace engine {

namespace {
std::optional<std::string>& programHalt() {
    static std::optional<std::string> halt;
    return halt;
}
} // namespace

void Halt(std::string_view text) {
    std::cerr << "velmora: " << text << '\n';
    // Number 0 means outside any logical thread.
    const int thread = ui::LogicalThreads::instance().current().number();
    if (thread != 0 && thread != data::globals().GLO.MainThread)
        return;
    if (!programHalt()) {
        // Set before the box opens, so a halt arriving meanwhile adds no second box and keeps the
        // first text.
        programHalt() = std::string(text);
        // The user sees why the program goes, not only a terminal that may not be open.
        if (ui::DisplayReachable())
            ui::dialogs().message(text, QCoreApplication::applicationName().toStdString(), ui::Icon::Hand);
    }
    CloseDownProgram();
}

const std::optional<std::string>& ProgramHalt() {
    return programHalt();
}

void ClearProgramHalt() {
    programHalt().reset();
}

void CloseDownProgram() {
    // Comes first, so that no thread is still held by a question when it is asked to end.
    ui::CloseOpenQuestions();
    ui::LogicalThreads::instance().closeDown();
}

} // namespace engine
