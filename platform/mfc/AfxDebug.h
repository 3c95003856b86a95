// Diagnostic macros of the MFC family. The product is always built like a
// release build of the framework: assertions and traces cost nothing and are
// not evaluated; VERIFY still evaluates its expression (its side effect is
// what the caller wants). Real checks belong in code, not in ASSERT.
#pragma once

#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)sizeof(p))
#define ASSERT_KINDOF(class_name, p) ((void)sizeof(p))
#define ASSERT_POINTER(p, type) ((void)sizeof(p))
#define ASSERT_NULL_OR_POINTER(p, type) ((void)sizeof(p))
#define DEBUG_ONLY(f) ((void)0)
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))

// TRACE takes printf-style arguments and writes nothing.
template <class... Args>
inline void ZelTraceNothing(const char*, const Args&...) {}
#define TRACE ZelTraceNothing
#define TRACE0(sz) ((void)0)
#define TRACE1(sz, p1) ((void)0)
#define TRACE2(sz, p1, p2) ((void)0)
#define TRACE3(sz, p1, p2, p3) ((void)0)

// Export decoration of classes shared between the program's libraries.
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS __attribute__((visibility("default")))
#endif
#ifndef AFXAPI
#define AFXAPI
#endif
