/*
 * Holds the one shared set of services and answers the lock check through it.
 */
#include "common/ProgramServices.h"

namespace engine {

ProgramServices& programServices() {
    static ProgramServices services;
    return services;
}

bool PasswordGranted() {
    const auto& check = programServices().passwordValidation;
    return !check || check();
}

} // namespace engine
