// The list query's part of the stored form: after the query part, the item
// root, the filters and options, the substitute column list and the saved
// request parts of stored SQL.
#include <algorithm>
#include <memory>
#include <vector>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "BuildGates.h"
#include "CRqtSpecNode.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "QColList.h"
#include "StoredFormItems.h"

using StoredForm::U16;

namespace {

constexpr const char* kDrillFilterClassName = "DrillFilter";

// An owned filter expression.
void SerializeFilter(MFCArchive& ar, AtExpr*& pFilter) {
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, pFilter);
        return;
    }
    AtExpr* pRead = ReadTypedOwnedObject<AtExpr>(ar);
    if (pRead != pFilter) delete pFilter;
    pFilter = pRead;
}

}  // namespace

CRqtSpecNode* AtPowerQuery::ReadSavedPart(MFCArchive& ar, const char* lpszClassName) {
    const CRuntimeClass* pKind = lpszClassName != nullptr ? CRuntimeClass::FromName(lpszClassName) : nullptr;
    if (lpszClassName != nullptr && pKind == nullptr) {
        // The class is not in the program yet: nothing of it can be read.
        std::unique_ptr<CObject> pObject(ar.ReadOwnedObject(nullptr));
        if (pObject != nullptr) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
        return nullptr;
    }
    CObject* pObject = ar.ReadOwnedObject(pKind != nullptr ? pKind : RUNTIME_CLASS(CRqtSpecNode));
    return static_cast<CRqtSpecNode*>(pObject);
}

void AtPowerQuery::Serialize(MFCArchive& ar) {
    struct OldFileMark {
        BOOL& b;
        OldFileMark(BOOL& r, BOOL bOld) : b(r) { b = bOld; }
        ~OldFileMark() { b = FALSE; }
    } oldFile(m_bReadingOldFile, ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_CURRENT_MASK));
    const int nMode = GetArchiveMode();
    // The root is known to the archive before its items, so that their
    // parent references name it instead of storing it a second time. In
    // in-memory copies it is known before the columns too: a private item of
    // a column carries its column, whose table names the root as its parent.
    // (Files keep the root's place after the query part.)
    const BOOL bRootFirst = nMode != ZEL_ARCHIVE_FILE && nMode != ZEL_ARCHIVE_QUERY_CONVERSION;
    if (bRootFirst) ar.GetArchive().MapObject(&m_itemRoot);
    AtQuery::Serialize(ar);
    if (nMode == ZEL_ARCHIVE_QUERY_CONVERSION) return;

    // In a file, a private item of a column carries its column, whose table
    // names the root as its parent: that first copy of the root comes before
    // this place. The root is mapped here all the same (later references
    // name it), and after loading its tables leave the first copy for it.
    if (!bRootFirst) ar.GetArchive().MapObject(&m_itemRoot);
    m_itemRoot.Serialize(ar);
    if (ar.IsLoading()) {
        std::vector<AtParent*> firstCopies;
        for (POSITION pos = m_itemRoot.GetChildList().GetHeadPosition(); pos != nullptr;) {
            auto* pItem = static_cast<AtMeta*>(m_itemRoot.GetChildList().GetNext(pos));
            AtParent* pOther = pItem->GetParent();
            if (!bRootFirst && pOther != nullptr && pOther != &m_itemRoot) {
                // Only a first copy of the root, whose list holds it, may
                // have read the item.
                if (!pOther->IsKindOf(RUNTIME_CLASS(AtQRoot)) || pOther->GetChildList().Find(pItem) == nullptr)
                    AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
                if (std::find(firstCopies.begin(), firstCopies.end(), pOther) == firstCopies.end())
                    firstCopies.push_back(pOther);
            }
            pItem->SetParent(&m_itemRoot);
        }
        for (AtParent* pOther : firstCopies) {
            pOther->GetChildList().RemoveAll();
            delete pOther;
        }
    }

    SerializeFilter(ar, m_pDetailFilter);
    SerializeFilter(ar, m_pSummaryFilter);
    U16(ar, m_bDistinct);
    U16(ar, m_bPreferenceFlag);
    if (ar.IsStoring()) {
        WriteOwnedObList(ar, m_pExtraExpressions);
    } else {
        CObList* pList = nullptr;
        SetExtraExpressions(nullptr);
        ReadOwnedObList(ar, pList, TRUE);
        m_pExtraExpressions = pList;
        if (pList != nullptr) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                CObject* pObject = pList->GetNext(pos);
                if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(AtQCol)))
                    AfxThrowArchiveException(CArchiveException::badClass, nullptr);
            }
            ForEachQCol(*pList, [&](AtQCol* c) { c->SetQuery(this); });
        }
    }
    U16(ar, m_bOptionFlag);
    U16(ar, m_bOptionState);

    if (ar.IsStoring()) {
        for (CRqtSpecNode* pPart : {m_pSavedJoin, m_pSavedDataFilter, m_pSavedSummaryFilter, m_pSavedFourthPart})
            ArchiveWriteObject(ar, pPart);
        ar.WriteString(m_storedSql);
        ArchiveWriteObject(ar, m_pSavedOrder);
        ar.WriteUInt16(static_cast<UINT>(m_bStoredSqlReusable));
    } else {
        DeleteSavedParts();
        if (IsReportBuildOlderThan(ar, ZEL_BUILD_32BIT_TAGS)) {
            // These builds kept no request parts: a query that sends its
            // stored SQL gets its FROM list again from its tables (the
            // governor's join checks read it).
            if (UsesStoredSql()) RebuildSavedJoin();
        } else {
            m_pSavedJoin = ReadSavedPart(ar, "CRqtSpecJoin");
            m_pSavedDataFilter = ReadSavedPart(ar, "CRqtSpecDataFilter");
            m_pSavedSummaryFilter = ReadSavedPart(ar, "CRqtSpecSummaryFilter");
            m_pSavedFourthPart = ReadSavedPart(ar, nullptr);
            ar.ReadString(m_storedSql);
            if (!IsReportBuildOlderThan(ar, ZEL_BUILD_SAVED_ORDER)) m_pSavedOrder = ReadSavedPart(ar, "CRqtSpecOrderBy");
        }
        m_bStoredSqlReusable = IsReportBuildOlderThan(ar, ZEL_BUILD_REUSE_FLAG) ? 1 : static_cast<int>(ar.ReadUInt16());
    }

    if (nMode == ZEL_ARCHIVE_FILE) return;
    // Copies carry the drill filter here as well (undo copies have it from
    // the query part already: the same object comes back).
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, GetDrillFilter());
        return;
    }
    const CRuntimeClass* pKind = CRuntimeClass::FromName(kDrillFilterClassName);
    CObject* pFilter = ar.ReadObjectOfKind(pKind);
    if (pFilter != nullptr && pKind == nullptr) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    if (pFilter != GetDrillFilter()) {
        ar.ClaimOwnership(pFilter);
        SetDrillFilter(pFilter);
    }
}
