// The one list of the server's functions; each feature adds its function here.
#include "functions/confirm_phone/confirm_phone.hpp"
#include "functions/function.hpp"
#include "functions/whoami/whoami.hpp"

namespace functions {

Registry default_registry() {
    Registry registry;
    registry.emplace("confirm-phone", &confirm_phone::run);
    registry.emplace("whoami", &whoami::run);
    return registry;
}

}  // namespace functions
