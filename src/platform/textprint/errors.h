#pragma once
// The text kit raises the print module's error when a document cannot reach its printer, port or
// file.

#include "print/errors.h"

namespace textprint {

using print::EPrintError;

} // namespace textprint
