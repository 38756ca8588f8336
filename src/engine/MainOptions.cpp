#include "engine/MainOptions.h"

namespace engine {

MainOptions& mainOptions() {
    static MainOptions options;
    return options;
}

} // namespace engine
