#include "errorhandler.h"

namespace host {

void InstallErrorHandler() {
    // The error dialog joins the module-wide objects with the forms subsystem; until then the
    // application object's default handling (a modal error box) applies.
}

} // namespace host
