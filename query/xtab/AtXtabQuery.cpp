#include "query/xtab/AtXtabQuery.h"

#include "AtQCol.h"
#include "ArchiveMode.h"
#include "BuildGates.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "MFCArchive.h"
#include "StoredFormItems.h"
#include "data/snapshot/AtXtabSnapshotTable.h"

IMPLEMENT_SERIAL(AtXtabQuery, AtPowerQuery, 0)

namespace {

// Files from this build on hold the column items and the cells.
constexpr WORD kBuildXtabCells = 15884;
// Files before this build kept the detail-column flag on the crosstab
// column only.
constexpr WORD kBuildXtabDetailFlags = 15153;

}  // namespace

AtXtabQuery::AtXtabQuery() = default;

AtXtabQuery::~AtXtabQuery() { DeleteCellSpecs(); }

void AtXtabQuery::DeleteCellSpecs() {
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) delete m_cellSpecs.GetNext(pos);
    m_cellSpecs.RemoveAll();
}

void AtXtabQuery::Serialize(MFCArchive& ar) {
    XtabQuerySerializingScope serializing;
    AtPowerQuery::Serialize(ar);
    const int nMode = GetArchiveMode();
    if (nMode == ZEL_ARCHIVE_QUERY_CONVERSION) return;
    SerializeObList(ar, m_rowItems);
    if (ar.IsStoring() || !IsReportBuildOlderThan(kBuildXtabCells)) {
        SerializeObList(ar, m_columnItems);
        if (ar.IsLoading()) DeleteCellSpecs();
        SerializeObList(ar, m_cellSpecs);
    }
    if (ar.IsLoading()) {
        // Only query columns and cell specifications are accepted. A stray
        // object of a damaged file is taken out (and deleted unless the cell
        // list, which owns its objects, holds it too) before the read fails.
        BOOL bDamaged = FALSE;
        for (CObList* pList : {&m_rowItems, &m_columnItems}) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const POSITION at = pos;
                CObject* pItem = pList->GetNext(pos);
                if (pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(AtQCol))) continue;
                pList->RemoveAt(at);
                const BOOL bElsewhere = m_cellSpecs.Find(pItem) != nullptr || m_rowItems.Find(pItem) != nullptr ||
                                        m_columnItems.Find(pItem) != nullptr;
                if (!bElsewhere) delete pItem;
                bDamaged = TRUE;
            }
        }
        for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
            CObject* pItem = m_cellSpecs.GetNext(pos);
            if (pItem == nullptr || !pItem->IsKindOf(RUNTIME_CLASS(DetailSpec))) bDamaged = TRUE;
        }
        if (bDamaged) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    }
    if (nMode != ZEL_ARCHIVE_FILE) {
        StoredForm::Word(ar, m_nBuildMode);
        StoredForm::U16(ar, m_nReservedWord);
    }
    if (ar.IsLoading() && nMode == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(kBuildXtabDetailFlags)) {
        for (POSITION pos = GetColumnList().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(GetColumnList().GetNext(pos));
            if (pColumn->IsDetailColumn() && pColumn->GetAssociatedColumn() != nullptr)
                pColumn->GetAssociatedColumn()->SetDetailColumn(TRUE);
        }
    }
}

void AtXtabQuery::AttachInnerQuery(AtPowerQuery* pInner) {
    auto* pSnapshot = new AtXtabSnapshotTable;
    pSnapshot->SetQuery(pInner, this);
    SetSnapshotTable(pSnapshot);
    if (pInner != nullptr) pInner->SetQueryUse(QueryUse::XtabInner);
}

DetailSpec* AtXtabQuery::FindCellSpec(const AtQCol* pColumn) const {
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        auto* pSpec = static_cast<DetailSpec*>(m_cellSpecs.GetNext(pos));
        if (pSpec->GetColumn() == pColumn) return pSpec;
    }
    return nullptr;
}

AtExprToken* AtXtabQuery::GetCellAggregate(const AtQCol* pColumn) const {
    const DetailSpec* pSpec = FindCellSpec(pColumn);
    return pSpec != nullptr ? pSpec->CreateAggregateToken() : nullptr;
}

void AtXtabQuery::SetCellAggregate(AtQCol* pColumn, AtExprToken* pAggregate) {
    const int nRowItems = static_cast<int>(m_rowItems.GetCount());
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        auto* pSpec = static_cast<DetailSpec*>(m_cellSpecs.GetNext(pos));
        if (pSpec->GetColumn() != pColumn) continue;
        for (int i = 0; i < nRowItems; ++i) pSpec->SetLevelFlag(i, TRUE);
        pSpec->SetColumnOverall(TRUE);
        pSpec->SetAggregateFrom(pAggregate);
    }
}

BOOL AtXtabQuery::HasCrosstabChanged(AtXtabQuery& crosstab, const CObList& rows, const CObList& columnItems,
                                     const CObList& cellSpecs) {
    BOOL bRowsChanged = rows.GetCount() != crosstab.m_rowItems.GetCount();
    for (POSITION pos = rows.GetHeadPosition(), at = crosstab.m_rowItems.GetHeadPosition();
         !bRowsChanged && pos != nullptr && at != nullptr;) {
        const auto* pRow = static_cast<const AtQCol*>(rows.GetNext(pos));
        bRowsChanged = pRow->GetAssociatedColumn() != crosstab.m_rowItems.GetNext(at);
    }
    BOOL bChanged = bRowsChanged || columnItems.GetCount() != crosstab.m_columnItems.GetCount();
    for (POSITION pos = columnItems.GetHeadPosition(), at = crosstab.m_columnItems.GetHeadPosition();
         !bChanged && pos != nullptr && at != nullptr;)
        bChanged = columnItems.GetNext(pos) != crosstab.m_columnItems.GetNext(at);
    if (bChanged || cellSpecs.GetCount() != crosstab.m_cellSpecs.GetCount()) return TRUE;
    BOOL bCellsChanged = FALSE;
    for (POSITION pos = cellSpecs.GetHeadPosition(), at = crosstab.m_cellSpecs.GetHeadPosition();
         pos != nullptr && at != nullptr;) {
        const auto* pNew = static_cast<const DetailSpec*>(cellSpecs.GetNext(pos));
        auto* pOld = static_cast<DetailSpec*>(crosstab.m_cellSpecs.GetNext(at));
        // Every specification takes over what needs no run, so the
        // comparison goes on after the first change.
        if (pOld->AbsorbChanges(*pNew, crosstab.m_rowItems)) bCellsChanged = TRUE;
    }
    return bCellsChanged;
}
