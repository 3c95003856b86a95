#include "output/instances/InGraph.h"

#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "CArchive.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "NotBuilt.h"

IMPLEMENT_SERIAL(InGraph, InFrame, 0)

namespace {

// The chart's own query mediator when it is bound to a query; else null.
ReportQueryMediator* BoundChartQuery(const InGraph& graph) {
    AtRepObj* pChart = graph.GetLayoutObject();
    ReportQueryMediator* pMediator = pChart != nullptr ? pChart->GetQueryMediator() : nullptr;
    return pMediator != nullptr && pMediator->IsQuery(nullptr) ? pMediator : nullptr;
}

}  // namespace

InGraph::InGraph(CDC* pDC, AtRepObj* pChart, const POINT& position, DWORD dwKey, InRepObj* pParent,
                 std::unique_ptr<IGraphChart> pChartObject)
    : InFrame(pDC, pChart, position, dwKey, pParent), m_pChart(std::move(pChartObject)) {}

InGraph::~InGraph() = default;

void InGraph::RenderChart(CDC* pDC) {
    m_picture = GdiMetafile();
    if (m_pChart != nullptr && pDC != nullptr) m_picture = m_pChart->RecordChart(*pDC, GetSize());
}

void InGraph::DrawContent(CDC* pDC) {
    if (!m_picture.IsEmpty()) pDC->PlayMetaFile(m_picture, GetBounds());
}

void InGraph::DrawInterior(CDC* pDC) {
    if (m_picture.IsEmpty()) return;
    const int nSaved = pDC->SaveDC();
    // The DC maps the own rectangle to where the instance lies: on a page
    // recording that is the instance's place on the page, elsewhere its
    // device pixels. The picture's origin goes to the rectangle's top-left
    // corner and its extent to the rectangle's.
    pDC->PlayMetaFile(m_picture, GetBounds());
    pDC->RestoreDC(nSaved);
}

BOOL InGraph::GetRowKey(DWORD& rdwKey) {
    if (ReportQueryMediator* pQuery = BoundChartQuery(*this)) return pQuery->FetchFirstRow(rdwKey);
    return InFrame::GetRowKey(rdwKey);
}

BOOL InGraph::GetRowAfter(DWORD dwKey, DWORD& rdwAfter) {
    if (ReportQueryMediator* pQuery = BoundChartQuery(*this)) return pQuery->FetchNextRow(dwKey, rdwAfter, FALSE);
    return InFrame::GetRowAfter(dwKey, rdwAfter);
}

BOOL InGraph::GetRowBefore(DWORD dwKey, DWORD& rdwBefore) {
    if (ReportQueryMediator* pQuery = BoundChartQuery(*this)) return pQuery->GetPreviousRow(dwKey, rdwBefore);
    return InFrame::GetRowBefore(dwKey, rdwBefore);
}

void InGraph::Serialize(MFCArchive& ar) {
    InFrame::Serialize(ar);
    if (ar.IsStoring()) {
        // A snapshot names the picture by handle: the report view's list of
        // chart pictures, which keeps them while snapshots name them, is not
        // built yet.
        if (!m_picture.IsEmpty()) ZEL_NOT_BUILT();
        ar.WriteDWord(static_cast<DWORD>(0));
        return;
    }
    const DWORD dwHandle = ar.ReadDWord();
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) (void)ar.ReadUInt16();
    // No snapshot written here names a picture.
    if (dwHandle != 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetArchive().m_strFileName);
    m_picture = GdiMetafile();
}
