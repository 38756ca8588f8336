#pragma once
// Line ends at the edge between the desktop and the program's texts: edit boxes and the clipboard give LF (or CR LF,
// or CR, whatever another program put there), the stored texts and mail bodies want CR LF.

#include <string>
#include <string_view>

namespace engine {

// Every CR LF, lone CR and lone LF made CR LF.
std::string CrLfLineEnds(std::string_view text);
// Every CR LF, lone CR and lone LF made LF.
std::string LfLineEnds(std::string_view text);

} // namespace engine
