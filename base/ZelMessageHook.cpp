// Messages with a ready text: through the support library's message box when
// it is part of the build, else on standard error.
#include "ZelMessageHook.h"

#if ZEL_BASE_HAVE_SUPPORT
#include "ZelMessageBox.h"
#else
#include <cstdio>
#endif

namespace {
int DefaultHandler(const char* lpszText, UINT nStyle) {
#if ZEL_BASE_HAVE_SUPPORT
    return ZelMessageBoxText(lpszText, nStyle);
#else
    (void)nStyle;
    std::fprintf(stderr, "%s\n", lpszText != nullptr ? lpszText : "");
    return 1;  // OK
#endif
}

ZelMessageTextHandler g_pfnHandler = &DefaultHandler;
}  // namespace

ZelMessageTextHandler ZelSetMessageTextHandler(ZelMessageTextHandler pfnHandler) {
    ZelMessageTextHandler pfnPrevious = g_pfnHandler == &DefaultHandler ? nullptr : g_pfnHandler;
    g_pfnHandler = pfnHandler != nullptr ? pfnHandler : &DefaultHandler;
    return pfnPrevious;
}

int ZelShowMessageText(const char* lpszText, UINT nStyle) {
    return g_pfnHandler(lpszText, nStyle);
}
