#pragma once

namespace ui {

// What a step answers: Benign goes on; Notify stops the handling of this event (the window stays as it is);
// Fatal ends the procedure (from Init: the window does not open).
enum class Level { Benign, Notify, Fatal };

} // namespace ui
