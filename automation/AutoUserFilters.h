// The filters of user classes on tables and columns as automation clients
// make them: CreateFilterFor hands out a new, empty expression that waits
// here, owned here, until its first commit makes it the class's filter.
// One creation per class is pending at a time; an expression created while
// another was pending is owned here too, but its commit enters no filter.
#pragma once

#include "AutoObject.h"

class AtExpr;
class AtUserProfile;
class CObject;

// What a pending filter is for.
constexpr int USER_CLASS_FILTER_COLUMN = 1;
constexpr int USER_CLASS_FILTER_TABLE = 2;

// A new empty filter expression for the table or column of the class.
AtExpr* NewPendingUserClassFilter(AtUserProfile* pClass, int nType, CObject* pTarget);
// The expression's wrapper with the class as its owner (no reference
// added); kept by the expression's own record.
CBaseAutoObject* GetFilterExpressionAutoObject(AtExpr* pFilter, AtUserProfile* pClass);
// The expression is the class's pending filter creation.
BOOL IsPendingUserClassFilter(const AtUserProfile* pClass, const AtExpr* pFilter);
// Makes the pending expression the class's filter of its target (the
// class's settings own it from now on).
void EnterPendingUserClassFilter(AtUserProfile* pClass, AtExpr* pFilter);

// A dying class takes its waiting expressions with it; a dying target its
// pending creation; the end of automation takes everything.
void DiscardUserClassFiltersOf(const void* pModel);
void DiscardUserClassFilters();
