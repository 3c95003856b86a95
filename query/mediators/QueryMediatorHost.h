// What the query mediators need of the report layout: a report object as
// its mediator sees it. The report objects implement it (the layout sits
// above the query model); a mediator without a report object is a
// free-standing one.
//
// Conditions: the named conditions a mediator keeps for its query are
// objects of the layout (one query column each) that implement
// IQueryCondition.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class AtQCol;
class QMedList;
class ReportQueryMediator;

class IQueryMediatorHost {
public:
    virtual ~IQueryMediatorHost() = default;
    // The object's own mediator.
    virtual ReportQueryMediator& GetOwnQueryMediator() = 0;
    // The frame that contains the object; null at the top.
    virtual IQueryMediatorHost* GetParentHost() = 0;
    // The report frame the object belongs to (itself for the report frame).
    virtual IQueryMediatorHost* GetReportFrameHost() = 0;
    virtual CString GetObjectName() = 0;
    // The report frame names its query with the report's own name.
    virtual BOOL IsReportFrame() = 0;
    // A frame's children, in order; nothing for other objects.
    virtual void GetChildHosts(std::vector<IQueryMediatorHost*>& children) = 0;
    // The column mediators the object refers to (frames recurse).
    virtual void CollectColumnMediators(QMedList& list) = 0;
    // After the query's column list was made anew (a crosstab's run): the
    // object whose own mediator holds the query re-binds the layout's column
    // references from the columns of before (the mediators given) to the
    // new columns of the same identity.
    virtual void RebindLayoutColumns(ReportQueryMediator& mediator, const QMedList& before) = 0;
};

// A named condition of a query (the layout's condition holder).
class IQueryCondition {
public:
    virtual ~IQueryCondition() = default;
    virtual AtQCol* GetConditionColumn() const = 0;
    virtual void SetConditionColumn(AtQCol* pColumn) = 0;
};

// The stored class every condition holder has.
constexpr const char* kQueryConditionClassName = "AtCond";
// The stored class every report object has.
constexpr const char* kReportObjectClassName = "AtRepObj";
