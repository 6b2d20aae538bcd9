#pragma once
// How the library's entry points are exported: C linkage, visible (everything else is hidden),
// and on 32-bit x86 the host's register convention (first three arguments in EAX, EDX, ECX).
// The convention and the declarations come from the public header, so that what a host compiles
// against and what the library is built with are one text.

// The public header lies outside the platform's include folder, which every target of the tree
// already has; reaching it from here spares them all one more include path.
#include "../../../include/qorda/plugin.h"

#define QORDA_EXPORT extern "C" QORDA_VISIBLE
