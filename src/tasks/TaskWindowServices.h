#pragma once
// What the task windows use beyond their thread's data files: the configuration store, the sound service that
// plays an alarm on trial, and the data folder that names without a folder (QVNT.EXE, QVNT.INI) resolve against.
// The program installs one for its run, a test for its own; the windows find the newest one installed.

#include "common/ConfigurationStore.h"
#include "platform/SoundPlayer.h"

#include <filesystem>

namespace tasks {

class TaskWindowServices {
public:
    TaskWindowServices(engine::ConfigurationStore& configuration, platform::SoundPlayer& sound,
                       std::filesystem::path dataFolder);
    ~TaskWindowServices();
    TaskWindowServices(const TaskWindowServices&) = delete;
    TaskWindowServices& operator=(const TaskWindowServices&) = delete;

    engine::ConfigurationStore& configuration() const { return configuration_; }
    platform::SoundPlayer& sound() const { return sound_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // The program's INI file (qv98.INI).
    std::filesystem::path programIni() const;

    // The services installed last; nullptr when none is.
    static TaskWindowServices* current();

private:
    engine::ConfigurationStore& configuration_;
    platform::SoundPlayer& sound_;
    std::filesystem::path dataFolder_;
    TaskWindowServices* previous_;
};

} // namespace tasks
