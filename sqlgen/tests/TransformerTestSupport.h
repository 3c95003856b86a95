// Builders for the tests of the transformation pipeline: selects over named
// tables, derived tables, aggregates in the program's notation and in the
// database's, running aggregates with an ordering of their own, and a run
// of chosen controllers over a tree held by a root handle.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "CExprAggr.h"
#include "CExprArithmetic.h"
#include "CExprROrdering.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "CTransformationMgr.h"
#include "EngineTestSupport.h"
#include "SqlTestSupport.h"

namespace xtest {

using sqltest::Col;
using sqltest::Text;

inline CRqtSpecAtomicTable* Table(const char* lpszText, const char* lpszCorrelation, int nWeight = 1) {
    auto* p = new CRqtSpecAtomicTable;
    p->Init(lpszText, lpszCorrelation, nWeight);
    return p;
}

inline CRqtSpecTableReference* Plain(CRqtSpecNode* pTable) {
    auto* p = new CRqtSpecTableReference;
    p->SetJoin(CRqtSpecTableReference::PLAIN, pTable, nullptr, nullptr);
    return p;
}

// A select over the table with one new column per expression (c1, c2 ...
// from the run's counter).
inline CRqtSpecSelect* Select(CRqtSpecNode* pTable, std::initializer_list<CExpr*> columns, BOOL bDistinct = FALSE) {
    auto* p = new CRqtSpecSelect;
    p->Init(bDistinct);
    if (pTable != nullptr) p->GetFromList()->AddChild(Plain(pTable));
    for (CExpr* pColumn : columns) {
        BOOL bReused = FALSE;
        p->AddColumn(pColumn, nullptr, TRUE, bReused);
    }
    return p;
}

inline CExprColList* List(std::initializer_list<const char*> items) {
    auto* p = new CExprColList;
    CObList nodes;
    for (const char* lpszItem : items) nodes.AddTail(Col(lpszItem));
    p->SetItems(nodes);
    return p;
}

// SUM in the program's notation (database form with bDatabase).
inline CExprAggrSum* Sum(CExpr* pArgument, CExpr* pForList = nullptr, BOOL bDatabase = FALSE) {
    auto* p = new CExprAggrSum;
    p->Init(pArgument, pForList, nullptr, FALSE, FALSE, FALSE, nullptr, FALSE);
    p->SetDatabaseComputed(bDatabase);
    return p;
}

inline CExprAggrCount* Count(CExpr* pArgument, BOOL bDistinct, BOOL bDatabase) {
    auto* p = new CExprAggrCount;
    p->Init(pArgument, nullptr, nullptr, FALSE, bDistinct, FALSE, nullptr, FALSE);
    p->SetDatabaseComputed(bDatabase);
    return p;
}

// A running aggregate in the order the statement delivers its rows (a
// summary shown at each row).
template <class Aggregate = CExprAggrSum>
Aggregate* RunningInResultOrder(CExpr* pArgument, CExpr* pForList = nullptr) {
    auto* p = new Aggregate;
    p->Init(pArgument, pForList, nullptr, TRUE, FALSE, FALSE, nullptr, TRUE);
    return p;
}

inline CExpr* Plus(CExpr* a, CExpr* b) {
    auto* p = new CExprAddition;
    p->Init(a, b);
    return p;
}

// Any running-form aggregate (MIN, MAX, SUM, AVG, COUNT) in the program's
// notation, grouped by the for-list and, when given, the at-list.
template <class Aggregate>
Aggregate* Agg(CExpr* pArgument, CExpr* pForList = nullptr, CExpr* pAtList = nullptr) {
    auto* p = new Aggregate;
    p->Init(pArgument, pForList, pAtList, FALSE, FALSE, FALSE, nullptr, FALSE);
    return p;
}

// An ordering [key asc] ... over the column texts.
inline CExprROrderedBy* Ordering(std::initializer_list<const char*> keys) {
    auto* p = new CExprROrderedBy;
    std::vector<CExprRSortSpec*> specs;
    for (const char* lpszKey : keys) {
        auto* pKey = new CExprRSortSpec;
        pKey->Init(Col(lpszKey), 1);
        specs.push_back(pKey);
    }
    p->SetSortSpecs(specs);
    return p;
}

// A running sum over an ordering of its own.
inline CExprAggrSum* RunningSum(CExpr* pArgument, CExprROrderedBy* pOrdering, CExpr* pForList = nullptr) {
    auto* p = new CExprAggrSum;
    p->Init(pArgument, pForList, nullptr, TRUE, FALSE, FALSE, pOrdering, FALSE);
    return p;
}

inline CRqtSpecOrderBy* OrderByNames(std::initializer_list<const char*> names) {
    auto* p = new CRqtSpecOrderBy;
    for (const char* lpszName : names) {
        auto* pKey = new CRqtSpecSortSpec;
        pKey->InitWithName(lpszName, SORT_ASCENDING);
        p->AddSpec(pKey);
    }
    return p;
}

// The rows of both statements, in their delivered order or as sorted sets.
inline void ExpectSameRows(SampleEngine& engine, const std::string& generated, const std::string& plain,
                           bool bOrdered = false) {
    EngineRows got = engine.Rows(generated);
    EngineRows expected = engine.Rows(plain);
    if (!bOrdered) {
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_FALSE(expected.empty()) << plain;
    EXPECT_EQ(got, expected) << generated;
}

// Runs the given controllers (owned from here) over the tree under the root.
inline void RunControllers(CRqtHandle& root, std::initializer_list<CRqtTransformationController*> controllers,
                           ISqlTraceLog* pLog = nullptr) {
    CTransformationMgr manager;
    for (CRqtTransformationController* pController : controllers) manager.AddController(pController);
    RunTransformationPipeline(root, manager, pLog);
}

// A trace log that keeps what the pipeline writes.
class RecordingLog : public ISqlTraceLog {
public:
    RecordingLog(BOOL bRaw, BOOL bTrace) : m_bRaw(bRaw), m_bTrace(bTrace) {}
    BOOL IsRawSqlOn() override { return m_bRaw; }
    BOOL IsTransformationTraceOn() override { return m_bTrace; }
    void Write(const CString& text) override { written += std::string(text); }
    void Close() override { ++closed; }
    std::string written;
    int closed = 0;

private:
    BOOL m_bRaw;
    BOOL m_bTrace;
};

}  // namespace xtest
