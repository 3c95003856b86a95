// Report objects and condition holders as the mediators see them, for the
// mediator tests: a tree of objects with their own mediators
// (MediatorReportObjects.h), and a condition holder stored under the
// layout's class name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "MFCArchive.h"
#include "catalog/model/AtDbCol.h"
#include "MediatorReportObjects.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/QueryMediatorHost.h"
#include "query/mediators/ReportQueryMediator.h"

// The layout's condition holder, as the tests store it.
class AtCond : public ZelObject, public IQueryCondition {
    DECLARE_SERIAL(AtCond)
public:
    AtCond() = default;
    explicit AtCond(AtQCol* pColumn) : m_pColumn(pColumn) {}
    AtQCol* GetConditionColumn() const override { return m_pColumn; }
    void SetConditionColumn(AtQCol* pColumn) override { m_pColumn = pColumn; }
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring())
            ar.WriteObject(m_pColumn);
        else
            m_pColumn = ReadQColObject(ar);
    }

private:
    AtQCol* m_pColumn = nullptr;
};

namespace medtest {

// A column over a new local-data item named like it.
inline AtQCol* NewColumn(const char* lpszName) {
    auto* pExpr = new AtExpr(new AtDbCol(lpszName, 4), nullptr, lpszName, 0);
    pExpr->Parse();
    return new AtQCol(pExpr);
}

inline AtQCol* AddColumn(AtQuery& query, const char* lpszName, BOOL bExtra = FALSE) {
    AtQCol* pColumn = NewColumn(lpszName);
    query.AddColumn(pColumn, -1, bExtra, FALSE);
    return pColumn;
}

}  // namespace medtest
