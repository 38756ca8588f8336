#include "common/ProgramServices.h"

namespace engine {

ProgramServices& programServices() {
    static ProgramServices services;
    return services;
}

} // namespace engine
