// The one list of the server's functions; each feature adds its function here.
#include "functions/function.hpp"
#include "functions/whoami/whoami.hpp"

namespace functions {

Registry default_registry() {
    Registry registry;
    registry.emplace("whoami", &whoami::run);
    return registry;
}

}  // namespace functions
