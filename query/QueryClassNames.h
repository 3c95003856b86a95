// Names of the query classes that the base model tests for without
// depending on their libraries (the crosstab and typed-in SQL queries are
// built on top of the list query).
#pragma once

#include "CObject.h"
#include "wintypes.h"

constexpr const char* kPowerQueryClassName = "AtPowerQuery";
constexpr const char* kXtabQueryClassName = "AtXtabQuery";
constexpr const char* kTypeInQueryClassName = "AtTypeInQuery";

// TRUE when the object is of the named class or a class derived from it;
// FALSE when no class of that name is registered.
inline BOOL IsQueryOfClass(const CObject* pObject, const char* lpszClassName) {
    const CRuntimeClass* pClass = CRuntimeClass::FromName(lpszClassName);
    return pObject != nullptr && pClass != nullptr && pObject->IsKindOf(pClass);
}
