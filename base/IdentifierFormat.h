// Text forms of identifiers made of a few 32-bit numbers, from format texts
// of the resource library (printf and scanf style).
//
// The format texts are data, so they are not handed to printf or scanf as
// they stand: only integer conversions are accepted (flags, width and
// precision allowed for printing; d, i, u, x, X and o), "%%" stands for a
// percent sign, and the number of conversions must be the number of values.
// A text that breaks these rules is refused (FALSE) and the caller falls
// back to its own built-in format. Numbers are always printed in full.
#pragma once

#include "CString.h"
#include "wintypes.h"

// Formats nCount values with lpszFormat into rText (printed as unsigned,
// except through d and i, which print them as signed 32-bit values). FALSE,
// with rText empty, when the format is not usable.
BOOL ZelFormatNumbers(CString& rText, const char* lpszFormat, const DWORD* pValues, int nCount);

// Reads nCount numbers from lpszText as scanf would with lpszFormat: a blank
// in the format matches any run of white space (none included), other
// characters must match exactly, and each conversion skips white space and
// reads a number (u and d in decimal, x and X in hexadecimal with an optional
// 0x, o in octal, i by its prefix; d and i may carry a sign). A number that
// does not fit 32 bits fails the read. TRUE when all nCount numbers were
// read (what follows them is not looked at); pValues is then filled, and
// left untouched otherwise.
BOOL ZelScanNumbers(const char* lpszText, const char* lpszFormat, DWORD* pValues, int nCount);

// rText from the format text of string nFormatId, or from lpszFallback when
// that text is missing or not usable.
void ZelFormatNumbersById(CString& rText, UINT nFormatId, const char* lpszFallback, const DWORD* pValues,
                          int nCount);
// ZelScanNumbers with the format text of string nFormatId, or lpszFallback.
BOOL ZelScanNumbersById(const char* lpszText, UINT nFormatId, const char* lpszFallback, DWORD* pValues,
                        int nCount);
