// The one place where the archive layer shows a message with a ready text.
// By default the text goes to the support library's message box (which the
// GUI presents, or which prints on standard error when nobody can answer);
// tests and tools may install their own handler.
#pragma once

#include "wintypes.h"

// Style of an error box (stop icon, OK button).
constexpr UINT ZEL_MESSAGE_STYLE_ERROR = 0x00000010u;

// Shows text with the message-box style; answers the button pressed.
using ZelMessageTextHandler = int (*)(const char* lpszText, UINT nStyle);

// Installs a handler (null: the default one); answers the one before.
ZelMessageTextHandler ZelSetMessageTextHandler(ZelMessageTextHandler pfnHandler);

// Shows a message with a ready text through the installed handler.
int ZelShowMessageText(const char* lpszText, UINT nStyle);

// Installs a handler for the lifetime of the scope.
class ZelMessageTextHandlerScope {
public:
    explicit ZelMessageTextHandlerScope(ZelMessageTextHandler pfn)
        : m_pfnPrevious(ZelSetMessageTextHandler(pfn)) {}
    ~ZelMessageTextHandlerScope() { ZelSetMessageTextHandler(m_pfnPrevious); }
    ZelMessageTextHandlerScope(const ZelMessageTextHandlerScope&) = delete;
    ZelMessageTextHandlerScope& operator=(const ZelMessageTextHandlerScope&) = delete;

private:
    ZelMessageTextHandler m_pfnPrevious;
};
