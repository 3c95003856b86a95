// The strict grammars that a value must match before it is written into a
// statement as a literal: values reach literals from expressions, prompt
// answers, drill-through and pick-list values and stored files, so nothing
// but the value's own characters may ever come out of a literal. Character
// values need no grammar (their quotes are doubled) but may hold no NUL.
//
//   number      [+-] digits [. digits] | [+-] . digits, then [e|E [+-] digits]
//   marker      :P digits                    (a numbered parameter marker)
//   date        yyyy-mm-dd                   (month 01-12, day 01-31)
//   time        hh:mm[:ss[.fraction]]        (hour 00-23, minutes and seconds 00-59)
//   date-time   date, one blank, time
//   interval    digits [blank time] | time   (days, then hours ...; no sign:
//                                             the literal keeps the sign apart)
#pragma once

#include "CString.h"
#include "wintypes.h"

BOOL IsSqlNumberText(const CString& text);
BOOL IsSqlMarkerText(const CString& text);
BOOL IsSqlDateText(const CString& text);
BOOL IsSqlTimeText(const CString& text);
BOOL IsSqlTimeStampText(const CString& text);
BOOL IsSqlIntervalText(const CString& text);
BOOL IsSqlCharacterText(const CString& text);
