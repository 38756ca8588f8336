/*
 * Keeps the installed services as a chain: each object remembers the one before it and puts it
 * back when destroyed, so they must go in reverse order of creation.
 */
#include "tasks/TaskWindowServices.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"

namespace tasks {

namespace {
TaskWindowServices* installed = nullptr;
constexpr std::string_view ProgramIniFallback = "qv98.INI";
} // namespace

TaskWindowServices::TaskWindowServices(engine::ConfigurationStore& configuration, platform::SoundPlayer& sound,
                                       std::filesystem::path dataFolder)
    : configuration_(configuration), sound_(sound), dataFolder_(std::move(dataFolder)), previous_(installed) {
    installed = this;
}

TaskWindowServices::~TaskWindowServices() {
    installed = previous_;
}

std::filesystem::path TaskWindowServices::programIni() const {
    const std::string_view name = runtime::text(data::ThreadGlobals().ININame);
    // The thread's own INI name wins; the fixed name serves only while that is empty.
    return configuration_.iniPath(name.empty() ? ProgramIniFallback : name);
}

TaskWindowServices* TaskWindowServices::current() {
    return installed;
}

} // namespace tasks
