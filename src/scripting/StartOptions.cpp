/*
 * Reads and writes the option characters at the front of a step's DDEApplicationName and looks up
 * a mode code in the table.
 */
#include "scripting/StartOptions.h"

#include "runtime/FixedText.h"

namespace engine {

char StartOptionAt(const data::SCRIPTING& step, std::size_t position) {
    const std::string_view options = runtime::text(step.DDEApplicationName);
    return position < options.size() ? options[position] : ' ';
}

void SetStartOptions(data::SCRIPTING& step, char wait, char priority, char mode, char translate) {
    std::string options(runtime::text(step.DDEApplicationName));
    // A field holding just "1" is first padded to four characters, so the indexed writes below
    // stay inside the string.
    if (options.size() < 4)
        options.resize(4, ' ');
    options[StartOptionWait] = wait;
    options[StartOptionPriority] = priority;
    options[StartOptionMode] = mode;
    options[StartOptionTranslate] = translate;
    runtime::setText(step.DDEApplicationName, options);
}

const StartMode& StartModeOf(char code) {
    for (const StartMode& mode : StartModes)
        if (mode.code == code)
            return mode;
    return StartModes.front();
}

} // namespace engine
