// The thread-local scratch of the per-cell paths lives in the program's own
// libraries, which are loaded with the program and never opened later: it
// can sit in the threads' static TLS block. The default model of a shared
// library asks the dynamic linker for the address on every use, which
// costs more than the work it guards when a page's cells take it by the
// thousand.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ZEL_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define ZEL_STATIC_TLS
#endif
