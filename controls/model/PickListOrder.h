// The order of a pick list's values by the data type of their column, and
// the large buffer given to a text before it is built up piece by piece.
#pragma once

#include "CString.h"

#include <vector>

// Data-type classes of a query column that the order knows.
enum PickListCompareType {
    kPickListNumber = 2,
    kPickListCharacter = 3,
    kPickListDate = 4,
    kPickListTime = 5,
    kPickListDateTime = 6,
    kPickListInterval = 7,
};

// <0, 0 or >0: numbers by value (decimals included), texts without regard to
// case, dates year-month-day and times hour:minute:second.fraction by their
// parts, whatever their number of digits; 0 for any other type.
int PickListCompareTexts(int type, const CString& a, const CString& b);

// A shown text and its stored value.
struct CNameValuePair {
    CString name;
    CString value;
};

// Comparators of the qsort shape over CString and CNameValuePair; they read
// the type of the PickListCompareScope open on this thread (0 when none).
// CString is not trivially copyable, so qsort must not move it: sort with
// PickListSort (or std::sort through these).
int PickListCompare(const void* a, const void* b);
int PickListComparePairs(const void* a, const void* b);

// Sorts the values (stable: equal values keep their order) by the type.
void PickListSort(std::vector<CString>& values, int type);
void PickListSort(std::vector<CNameValuePair>& pairs, int type);

// The type the comparators read on this thread while the scope lives.
class PickListCompareScope {
public:
    explicit PickListCompareScope(int type);
    ~PickListCompareScope();
    PickListCompareScope(const PickListCompareScope&) = delete;
    PickListCompareScope& operator=(const PickListCompareScope&) = delete;

private:
    int m_previous;
};

// Room for 65,472 characters; the text stays as it was.
constexpr int kReservedStringLength = 0xFFC0;
void ReserveStringBuffer(CString& rText);
