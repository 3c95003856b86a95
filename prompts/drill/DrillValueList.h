// Drill value lists: the values a drill-through filter is built from, as
// the drill filter and its builder hold them. A list's elements are prompt
// values (PromptValueExpr) and nested lists (CObList); the top list and the
// lists at even depths join their elements with AND, the lists at odd
// depths with OR.
//
// Two kinds of lists are met. An owning list holds its values and its
// nested lists (a caller's list, a copy made with CloneList, the values
// made from a parsed filter text): FreeDrillValueList frees everything. A
// line list of a drill filter holds its nested lists but shares its values
// with other lists: FreeDrillListStructure frees the lists only.
#pragma once

#include "CollLists.h"
#include "DrillFilterElement.h"
#include "wintypes.h"

#include <string_view>
#include <vector>

class PromptValueExpr;

// The element as a value (null for anything else) and as a nested list.
PromptValueExpr* AsDrillValue(CObject* pElement);
CObList* AsDrillValueList(CObject* pElement);

// Every value of the list, those of nested lists included, in order.
void FlattenDrillValues(const CObList& list, std::vector<PromptValueExpr*>& rValues);
// TRUE when the value object stands in the list at any depth.
BOOL DrillListHolds(const CObList& list, const PromptValueExpr* pValue);
// Removes from the list every value object that stands in others (at any
// depth; objects are compared, not contents). A nested list left empty is
// removed and freed. The values themselves are left alone.
void RemoveDrillValuesIn(CObList& list, const CObList& others);

// Frees the nested lists of the list and empties it; the values are left
// to their owner.
void FreeDrillListStructure(CObList& list);
// Releases every value, frees the nested lists and empties the list.
void FreeDrillValueList(CObList& list);
// FreeDrillValueList, then the list object itself (null does nothing).
void DeleteDrillValueList(CObList* pList);

// A new prompt value for a value element (its catalog id included); null
// for a list element. The caller owns it.
PromptValueExpr* MakePromptValue(const DrillFilterElement& element);
// A new owning list of new values for the elements (a parsed filter text).
CObList* MakeDrillValueList(const std::vector<DrillFilterElement>& elements);
// The value list of a drill filter text that an automation client hands
// over: 0 and a new owning list in rpValues, or, for a text that does not
// parse, the automation error kDrillTextErrorBase plus the parser's code
// (24667 to 24679) and null (the values read before the error are
// discarded).
constexpr int kDrillTextErrorBase = 24666;
int ReadDrillValueList(std::string_view text, CObList*& rpValues);
// A new owning copy of the list, nested lists included: each value is a new
// value of its kind, texts, trim flag and catalog id. The copies are bound
// to no column and unused, so that they match the columns of the query they
// are applied to afresh.
CObList* CopyDrillValueList(const CObList& list);
// The plain form of a list's values (for display lines and the web
// drill-through), appended.
void AppendDrillFilterElements(const CObList& list, std::vector<DrillFilterElement>& rElements);
