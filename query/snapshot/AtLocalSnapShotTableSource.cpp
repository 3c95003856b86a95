// Reports saved without their data as snapshot sources: such a report's file
// records only the column layout of its query. Selecting from the table
// opens the report, runs its query (its prompts answered through their
// links) and writes the rows to a temporary refresh file, which the table's
// SQL text then names. The source query runs the ordinary road, with the
// governor's and the user class's checks of any other run.
#include "query/snapshot/AtLocalSnapShotTable.h"

#include "query/snapshot/ReportSourceOpener.h"
#include "query/snapshot/SnapshotQueryRows.h"

#include "AtQuery.h"
#include "Exceptions.h"
#include "NativePath.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdio>

void AtLocalSnapShotTable::ReportSourceFailure(UINT nMessageId) {
    ZelMessageBoxById(nMessageId, MB_OK | MB_ICONSTOP, AtMeta::GetName());
    AfxThrowUserException();
}

BOOL AtLocalSnapShotTable::IsLayoutOnlySource() {
    if (m_nLayoutOnlyState == 0) m_nLayoutOnlyState = IsLayoutOnlyFile(AtMeta::GetName()) ? 1 : 2;
    return m_nLayoutOnlyState == 1;
}

BOOL AtLocalSnapShotTable::OpenSource() {
    if (m_nErrorState != 0) ReportSourceFailure(IDS_REPORT_SOURCE_CANNOT_OPEN);
    if (!IsLayoutOnlySource() || m_pSourceQuery != nullptr) return TRUE;
    AtQuery* pQuery = GetReportSourceOpener().OpenReportQuery(AtMeta::GetName());
    if (pQuery == nullptr) {
        m_nErrorState = 1;
        ReportSourceFailure(IDS_REPORT_SOURCE_CANNOT_OPEN);
    }
    if (pQuery->IsXtabQuery()) {
        pQuery->Release();
        m_nErrorState = 2;
        ReportSourceFailure(IDS_REPORT_SOURCE_IS_CROSSTAB);
    }
    pQuery->SetOptionB(1);
    m_pSourceQuery = pQuery;
    return TRUE;
}

BOOL AtLocalSnapShotTable::CollectSourcePrompts(CObList& list, BOOL bMark) {
    if (!IsLayoutOnlySource() || !OpenSource()) return FALSE;
    CObList expressions;
    if (!m_pSourceQuery->CollectPromptExpressions(expressions, TRUE)) return FALSE;
    if (bMark) SnapshotQueryRows::MarkPromptsWithSource(expressions, AtMeta::GetName());
    list.AddTail(&expressions);
    return TRUE;
}

BOOL AtLocalSnapShotTable::RefreshFromSource() {
    if (m_nErrorState != 0) ReportSourceFailure(IDS_REPORT_SOURCE_CANNOT_OPEN);
    if (!IsLayoutOnlySource() || !OpenSource() || m_bRefreshed) return TRUE;
    const BOOL bAnswered = SnapshotQueryRows::AnswerPromptsFromLinks(*m_pSourceQuery);
    if (!bAnswered || !SnapshotQueryRows::Execute(*m_pSourceQuery, nullptr, TRUE))
        ReportSourceFailure(IDS_REPORT_SOURCE_QUERY_FAILED);
    if (!m_refreshFile.IsEmpty()) (void)std::remove(ZelNativePath(m_refreshFile.Str()).c_str());
    m_refreshFile = MakeTempName();
    AtLocalSnapShotTable writer(m_refreshFile, nullptr, "");
    writer.KeepFile();
    if (!writer.WriteSnapshot(m_refreshFile, GetSourceName(), m_pSourceQuery, nullptr, FALSE, nullptr, 0, -1, FALSE)) {
        m_nErrorState = 3;
        m_refreshFile.Empty();
        m_bRefreshed = FALSE;
        ReportSourceFailure(IDS_REPORT_SOURCE_NOT_WRITTEN);
    }
    m_bRefreshed = TRUE;
    return TRUE;
}

void AtLocalSnapShotTable::ResetSource() {
    if (!IsLayoutOnlySource() || m_pSourceQuery == nullptr) return;
    m_bRefreshed = FALSE;
    m_pSourceQuery->Invalidate(TRUE);
}

void AtLocalSnapShotTable::DeleteReportSource() {
    if (m_pSourceQuery != nullptr) {
        m_pSourceQuery->Release();
        m_pSourceQuery = nullptr;
    }
    m_bRefreshed = FALSE;
    m_nErrorState = 0;
    if (!m_refreshFile.IsEmpty()) (void)std::remove(ZelNativePath(m_refreshFile.Str()).c_str());
    m_refreshFile.Empty();
}
