// A conditional format of a report object as the objects use it: a
// condition (a numeric query column, by name) and the name of the report
// style it applies for the rows where the condition holds. The conditional
// format class implements it; an object keeps its formats in list order.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <map>
#include <vector>

class AtQCol;
class CObject;
class ReportQColMediator;
class ReportQueryMediator;
class ZVStyle;

// Old column mediator to new one, after a copy.
using ReportColumnRemap = std::map<const ReportQColMediator*, ReportQColMediator*>;

// Old column mediator to the new ones that take its place when a layout
// moves to other columns: a placeholder that takes several columns lends
// its objects to each of them, in order.
using ReportColumnFanOut = std::map<const ReportQColMediator*, std::vector<ReportQColMediator*>>;

// Every old column to the first of its new ones (an old column with none
// maps to nothing).
inline ReportColumnRemap FirstOfEach(const ReportColumnFanOut& map) {
    ReportColumnRemap first;
    for (const auto& [pOld, news] : map) first[pOld] = news.empty() ? nullptr : news.front();
    return first;
}

// Each old column to its one new column.
inline ReportColumnFanOut OneEach(const ReportColumnRemap& map) {
    ReportColumnFanOut fanOut;
    for (const auto& [pOld, pNew] : map) fanOut[pOld] = pNew != nullptr ? std::vector<ReportQColMediator*>{pNew}
                                                                        : std::vector<ReportQColMediator*>{};
    return fanOut;
}

class IReportConditionalFormat {
public:
    virtual ~IReportConditionalFormat() = default;
    virtual CString GetConditionName() const = 0;
    // The condition now names another column (after a move to another query).
    virtual void SetConditionName(const CString& name) = 0;
    virtual CString GetStyleName() const = 0;
    // The query column that decides, once it was found; null before.
    virtual AtQCol* GetConditionColumn() const = 0;
    // The condition holds for the row of the mediator's query.
    virtual BOOL IsTrueFor(ReportQueryMediator& mediator, DWORD* pRow) = 0;
    // When the condition holds: the application's style of the style name
    // (null when none has that name); null when it does not hold.
    virtual ZVStyle* Match(ReportQueryMediator& mediator, DWORD* pRow) = 0;
    // Follows the condition column through the map; FALSE when the map does
    // not hold it (the owner then deletes the format).
    virtual BOOL RemapColumns(ReportColumnRemap& map) = 0;
    // A new copy (both names, not the found column); null when it cannot be
    // made.
    virtual CObject* CopyFormat() const = 0;
};
