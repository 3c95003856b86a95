// The text of the failure being handled, inside a catch block: an
// automation or framework error's message (at most 255 characters), a
// standard exception's text, else "Unknown exception occurred.".
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>

CString CurrentPublishFailureText();

// The publisher's "could not be written to %1" text for the path, with the
// reason after it when there is one.
CString PublishNotWritten(UINT nTextId, const std::string& path, const std::string& reason);
