// The pieces of the system values that the text segments share with the
// page layer and with tests: the clock the date and time values read, their
// integer forms, and the page text of a page.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "wintypes.h"

// The clock of the date and time values (null: the system's local time).
// Answers the one installed before.
using TextClock = CTime (*)();
TextClock SetTextClock(TextClock pfnClock);

// year*10000 + month*100 + day; hours*10000000 + minutes*100000 +
// seconds*1000 (milliseconds 0).
LONG DateInteger(const CTime& time);
LONG TimeInteger(const CTime& time);

// The down-page number + 1, followed by letters for a panel across other
// than the first ("1", "1b", "3c").
CString FormatPageText(int nDown, int nAcross);
