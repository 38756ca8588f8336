/*
 * Gives callers one shared object, built on the first call with both pointers null.
 */
#include "scripts/ScriptWindowServices.h"

namespace scripts {

ScriptWindowServices& scriptWindowServices() {
    static ScriptWindowServices services;
    return services;
}

} // namespace scripts
