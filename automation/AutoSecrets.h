// Passwords that a client hands to a member: they live in the member's
// texts only while it runs and are overwritten before the memory goes back.
#pragma once

#include "CString.h"

// Overwrites the text's characters, then empties it.
void WipeAutomationText(CString& text);

// A text wiped when it goes out of scope, however the member ends.
struct WipedText {
    CString text;
    WipedText() = default;
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText() { WipeAutomationText(text); }
};
