// The names of the value data types that users choose from (the prompt
// editor's data types, the palette's constants), in their fixed order:
// string, number, date, time, date-time, interval. Boolean and blob have no
// name of their own.
#pragma once

#include "CString.h"

class TokenToString {
public:
    static constexpr int kCount = 6;

    TokenToString();

    // The name of the type; the string type's name for a type without one.
    const CString& GetName(int dataType) const;
    // The type of the first entry named exactly so (letter case counts); 0
    // for a null text or an unknown name.
    int GetType(const char* name) const;
    const CString& GetNameAt(int index) const { return m_names[index]; }
    int GetTypeAt(int index) const { return kTypes[index]; }
    // The first type, in table order, that the mask allows (0 for none).
    int FirstTypeInMask(unsigned int mask) const;

private:
    static constexpr int kTypes[kCount] = {3, 2, 4, 5, 6, 7};
    CString m_names[kCount];
};
