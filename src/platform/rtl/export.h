#pragma once
// How the library's entry points are exported: C linkage, visible (everything else is hidden),
// and on 32-bit x86 the host's register convention (first three arguments in EAX, EDX, ECX).

#if defined(__i386__)
#define QORDA_CALL __attribute__((regparm(3)))
#else
#define QORDA_CALL
#endif

#define QORDA_EXPORT extern "C" __attribute__((visibility("default")))
