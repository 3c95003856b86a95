/*
 * Loads the type names once per object and pairs them by index with the type table, which the
 * lookups search from the front.
 */
#include "expreditor/model/ValueTypeNames.h"

#include "ExprTypes.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cstring>

TokenToString::TokenToString() {
    // The order must match kTypes: index 2 is type 4 there and the date name here. Swapping one
    // list alone would mislabel types.
    static constexpr UINT kNames[kCount] = {IDS_EXPR_TYPE_STRING, IDS_EXPR_TYPE_NUMBER,   IDS_EXPR_TYPE_DATE,
                                            IDS_EXPR_TYPE_TIME,   IDS_EXPR_TYPE_DATETIME, IDS_EXPR_TYPE_INTERVAL};
    for (int i = 0; i < kCount; ++i) m_names[i] = ZelGetString(kNames[i]);
}

const CString& TokenToString::GetName(int dataType) const {
    for (int i = 0; i < kCount; ++i)
        if (kTypes[i] == dataType) return m_names[i];
    return m_names[0];
}

int TokenToString::GetType(const char* name) const {
    if (name == nullptr) return 0;
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(m_names[i].GetString(), name) == 0) return kTypes[i];
    return 0;
}

int TokenToString::FirstTypeInMask(unsigned int mask) const {
    for (int type : kTypes)
        if (IsTypeInMask(type, mask)) return type;
    return 0;
}
