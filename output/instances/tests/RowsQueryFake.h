// A query fake for formatting tests and benchmarks: a list query whose
// run holds a number of rows in its table buffer (all fetched), each row one
// 32-bit value, optionally grouped by that value.
#pragma once

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "QueryRunResource.h"
#include "catalog/model/AtDbCol.h"
#include "data/memory/TableBuffer.h"

#include <vector>

namespace insttest {

class NoFetchOwner : public ITableBufferOwner {
public:
    BOOL FetchRows(DWORD) override { return FALSE; }
    void FreeLargeValues(DWORD, DWORD) override {}
};

constexpr UINT kSlotSize = 8;

// A row is one 32-bit value; the slot keeps room for the group marker.
constexpr UINT kRowLength = 4;

class RowsResource : public IQueryRunResource {
public:
    RowsResource() { m_rows.Init(kSlotSize, &m_owner); }
    CTableBuffer* GetTableBuffer() override { return &m_rows; }
    void StoreRows(const std::vector<LONG>& values) {
        m_rows.SetRowGeometry(kSlotSize, kRowLength, kRowLength);
        if (!values.empty())
            m_rows.StoreRows(reinterpret_cast<const BYTE*>(values.data()), static_cast<UINT>(values.size()));
    }

private:
    ~RowsResource() override = default;
    NoFetchOwner m_owner;
    CTableBuffer m_rows;
};

inline RowsResource* g_pLastResource = nullptr;
inline IQueryRunResource* MakeRowsResource(AtQuery*) { return g_pLastResource = new RowsResource; }

// A list query whose run holds a row per value (all fetched).
inline AtPowerQuery* QueryWithValues(const std::vector<LONG>& values) {
    const QueryRunResourceFactory previous = SetQueryRunResourceFactory(&MakeRowsResource);
    auto* pQuery = new AtPowerQuery;
    SetQueryRunResourceFactory(previous);
    g_pLastResource->StoreRows(values);
    return pQuery;
}

inline AtPowerQuery* QueryWithRows(UINT nRows) { return QueryWithValues(std::vector<LONG>(nRows, 0)); }

// The query's one column, grouped at level 1, holding the rows' values.
inline AtQCol* AddGroupedColumn(AtQuery& query) {
    auto* pExpr = new AtExpr(new AtDbCol("Region", 4), nullptr, "Region", 0);
    pExpr->Parse();
    pExpr->SetDataType(2);
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->SetSqlType(4);
    AtQCol::RowLayout layout;
    layout.nRowValueOffset = 0;
    layout.nRowIndicatorOffset = 0;  // never null
    layout.nBufferLength = kRowLength;
    pColumn->SetRowLayout(layout);
    pColumn->SetBound(TRUE);
    pColumn->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
    return pColumn;
}

}  // namespace insttest
