// The text of the failure being handled, inside a catch block: an
// automation or framework error's message (at most 255 characters), a
// standard exception's text, else "Unknown exception occurred.".
#pragma once

#include "CString.h"

CString CurrentPublishFailureText();
