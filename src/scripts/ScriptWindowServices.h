#pragma once
// What the script windows reach of the running program: the running-script queue that the viewer shows and edits, and
// the window finder whose last match the window pickers list the child windows of. The program sets them while its
// frame is open; a window started without them shows an empty list.

namespace engine {
class ScriptQueue;
}
namespace platform {
class WindowFinder;
}

namespace scripts {

struct ScriptWindowServices {
    engine::ScriptQueue* queue = nullptr;
    platform::WindowFinder* finder = nullptr;
};

ScriptWindowServices& scriptWindowServices();

} // namespace scripts
