#pragma once
// Stopping on an error the program cannot go past (a data file that cannot be opened, created or repaired). The
// text goes to stderr. On the main frame's thread, or before the frame runs, it is shown in a box too (with a
// display), and the whole program closes down as its Exit would and ends with a failure; on any other thread only
// the procedure that met the error ends (its caller sees the failure), so one report or import that cannot open its
// file does not stop the scheduler.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

void Halt(std::string_view text);
// The halt that ends the program, once there was one.
const std::optional<std::string>& ProgramHalt();
// Forgets it (a test that plays a fresh program).
void ClearProgramHalt();

// Asks every logical thread to close its windows and end; a question still open is answered as the user would by
// closing it, so it does not hold its thread.
void CloseDownProgram();

} // namespace engine
