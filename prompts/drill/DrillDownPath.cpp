#include "DrillDownPath.h"

#include "DrillTargetChecks.h"
#include "MFCArchive.h"
#include "ReportColumn.h"

IMPLEMENT_SERIAL(DrillDownPath, ZelObject, 0)

DrillDownPath::DrillDownPath(const DrillDownPath& other) : ZelObject(other), m_targetPath(other.m_targetPath) {
    SetDrillColumn(other.m_pDrillColumn);
    for (POSITION pos = other.m_linkedColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = static_cast<ReportColumn*>(other.m_linkedColumns.GetNext(pos));
        pLink->AddRef();
        m_linkedColumns.AddTail(pLink);
    }
}

DrillDownPath::~DrillDownPath() { ReleaseLinks(); }

void DrillDownPath::ReleaseLinks() {
    SetDrillColumn(nullptr);
    while (!m_linkedColumns.IsEmpty()) static_cast<ReportColumn*>(m_linkedColumns.RemoveHead())->Release();
}

void DrillDownPath::SetDrillColumn(ReportColumn* pColumn) {
    if (pColumn == m_pDrillColumn) return;
    if (pColumn != nullptr) pColumn->AddRef();
    if (m_pDrillColumn != nullptr) m_pDrillColumn->Release();
    m_pDrillColumn = pColumn;
}

void DrillDownPath::SetLinkedColumns(const CObList& links) {
    // The new links first take their references, so a link that is in both
    // lists survives.
    CObList taken;
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = static_cast<ReportColumn*>(links.GetNext(pos));
        pLink->AddRef();
        taken.AddHead(pLink);
    }
    while (!m_linkedColumns.IsEmpty()) static_cast<ReportColumn*>(m_linkedColumns.RemoveHead())->Release();
    m_linkedColumns.AddTail(&taken);
}

BOOL DrillDownPath::IsQueryDefinition() const {
    return HasExtension(m_targetPath, GetQueryDefinitionExtension());
}

void DrillDownPath::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_targetPath);
        ar.WriteObject(m_pDrillColumn);
        WriteOwnedObList(ar, &m_linkedColumns);
        return;
    }
    ReleaseLinks();
    ar.ReadString(m_targetPath);
    // The reads leave each new link with the one reference this path holds.
    m_pDrillColumn = static_cast<ReportColumn*>(ar.ReadOwnedObject(RUNTIME_CLASS(ReportColumn)));
    CObList* pLinks = nullptr;
    BOOL bForeign = FALSE;
    auto takeLinks = [&] {
        if (pLinks == nullptr) return;
        while (!pLinks->IsEmpty()) {
            CObject* pElement = pLinks->RemoveHead();
            if (pElement != nullptr && pElement->IsKindOf(RUNTIME_CLASS(ReportColumn))) {
                m_linkedColumns.AddTail(pElement);
            } else if (pElement != nullptr) {
                bForeign = TRUE;
                if (auto* pObject = dynamic_cast<ZelObject*>(pElement)) pObject->Release();
                else delete pElement;
            }
        }
        delete pLinks;
        pLinks = nullptr;
    };
    try {
        ReadOwnedObList(ar, pLinks, TRUE);
    } catch (...) {
        // The links read so far are this path's: its destructor frees them
        // when the archive drops the half-read path.
        takeLinks();
        throw;
    }
    takeLinks();
    if (bForeign) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
}
