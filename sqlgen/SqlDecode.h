// The decode forms of the two conditional nodes. For the databases coded
// "O6" and "OR" a lookup or an if-then-else is written as
// decode( v, m1, r1, ..., default ) where every part has a decode form and
// the statement allows it; otherwise, and whenever a part turns out to have
// none, the node falls back to its CASE form without notice.
//
// decode compares like IS NOT DISTINCT FROM (two nulls match), and an
// ordering test goes through the sign of a difference:
//   a = b       decode( a, b, T, F )
//   a <> b      decode( a, b, F, NULL, F, T )
//   a >= b      decode( sign( a - b ), 1, T, 0, T, F )   (numbers only)
#pragma once

#include "CString.h"
#include "wintypes.h"

class CExpr;
class CExprIfCase;
class CExprLookupCase;

// The text holds "CASE", "WHEN" and "THEN" (case-sensitive): something in
// it is written in the CASE form.
BOOL HoldsCaseText(const CString& text);

// Preference IDS_KEY_ALLOW_DECODE of section IDS_SECTION_QUERY: decode forms
// are allowed unless it is switched off.
BOOL PrefAllowDecode();

// The current run writes for a database whose dialect reads decode forms.
BOOL DialectHasDecode();

// Whether the conditional node may be written in decode form: never when
// the select's case rendering mode forbids it (1), the preference is off or
// bBlocked; unless bNested, no operand may hold an aggregate (in mode 0
// only one the program computes counts), a function call, a value of the
// other type, or CASE text of its own; and no node below may be a function
// whose name is a parameter marker.
BOOL CanUseDecode(CExpr* pNode, BOOL bBlocked, BOOL bNested);

// Appends a decode expression that yields trueText when the condition holds
// and falseText otherwise (an empty true text stands for NULL, an empty
// false text is left out). FALSE when some part of the condition has no
// decode form; the text is then unusable.
BOOL WriteDecodeCondition(CString& text, CExpr* pCondition, const CString& trueText, const CString& falseText);

// The decode forms of the two nodes, appended to the text when the dialect
// has them and the node may use them (the full-outer-join and snapshot-table
// flags of the run block them); FALSE, with nothing appended, when the node
// must be written as CASE.
BOOL WriteLookupDecode(CExprLookupCase& node, CString& text);
BOOL WriteIfCaseDecode(CExprIfCase& node, CString& text);
