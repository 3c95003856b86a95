/*
 * Keeps the current run in a thread-local pointer that SqlGenerationScope swaps in and out, so
 * scopes must end in the reverse order of their start. The free functions read or change whatever
 * run that pointer names. A nested query copies its starting state with ContinueFrom and merges
 * its results with HandBackTo, while correlation numbers are shared directly through one map.
 */
#include "SqlGenerationRun.h"

#include <algorithm>

#include "SqlGenerationErrors.h"

namespace {
// The run of this thread; each thread that generates installs its own.
thread_local SqlGenerationRun* t_pCurrentRun = nullptr;
}  // namespace

// Starting from 0, successive calls give 0, 256, 512; the WORD counter wraps, so 65280 is followed
// by 0.
WORD SqlGenerationRun::TakeQueryNumberBlock() {
    const WORD nFirst = m_nQueryNumberCounter;
    m_nQueryNumberCounter = static_cast<WORD>(m_nQueryNumberCounter + 256);
    return nFirst;
}

void SqlGenerationRun::SetParameterMarkerMode(BOOL bOn) {
    m_bMarkerMode = bOn ? TRUE : FALSE;
    // UsesNumberedMarkers needs both flags, so without this reset, turning the mode on again would
    // revive numbered markers.
    if (!bOn) m_bNumberedMarkers = FALSE;
}

// The counter is raised first, so a fresh run starts with P1. The entry is keyed without the
// colon, which is the form RecordLikeKind and FindMarker expect.
CString SqlGenerationRun::AddMarker(const CString& promptName, ISqlMarkerPrompt* pPrompt) {
    CString name;
    name.Format("P%lu", static_cast<unsigned long>(++m_nMarkerCounter));
    SqlMarkerEntry& entry = m_markers[name];
    entry.promptName = promptName;
    entry.pPrompt = pPrompt;
    return ":" + name;
}

void SqlGenerationRun::RecordLikeKind(const CString& name, const CString& likeKind) {
    auto it = m_markers.find(name);
    if (it != m_markers.end() && it->second.likeKind.IsEmpty()) it->second.likeKind = likeKind;
}

const SqlMarkerEntry* SqlGenerationRun::FindMarker(const CString& name) const {
    auto it = m_markers.find(name);
    return it != m_markers.end() ? &it->second : nullptr;
}

// The marker entries stay behind, so FindMarker on the nested run does not see the outer ones.
// Copying the counter keeps names apart: if the outer run stopped at P3, the nested one begins
// with P4.
void SqlGenerationRun::ContinueFrom(const SqlGenerationRun& outer) {
    m_nQueryNumberCounter = outer.m_nQueryNumberCounter;
    m_databaseCode = outer.m_databaseCode;
    m_bMarkerMode = outer.m_bMarkerMode;
    m_bNumberedMarkers = outer.m_bNumberedMarkers;
    m_nMarkerCounter = outer.m_nMarkerCounter;
    m_dataSetChain = outer.m_dataSetChain;
}

void SqlGenerationRun::HandBackTo(SqlGenerationRun& outer) const {
    outer.m_nQueryNumberCounter = m_nQueryNumberCounter;
    outer.m_nMarkerCounter = std::max(outer.m_nMarkerCounter, m_nMarkerCounter);
    // insert leaves an entry the outer run already holds under that name unchanged.
    for (const auto& [name, entry] : m_markers) outer.m_markers.insert({name, entry});
}

BOOL SqlGenerationRun::IsDataSetInChain(const void* pDataSet) const {
    return std::find(m_dataSetChain.begin(), m_dataSetChain.end(), pDataSet) != m_dataSetChain.end();
}

BOOL SqlGenerationRun::LookupCorrelationNumber(const void* pTable, WORD& wNumber) const {
    auto it = m_pCorrelations->find(pTable);
    if (it == m_pCorrelations->end()) return FALSE;
    wNumber = it->second;
    return TRUE;
}

SqlGenerationScope::SqlGenerationScope(SqlGenerationRun& run) : m_pPrevious(t_pCurrentRun) {
    // Installing the same run again skips the sharing. The shared map belongs to the outer run and
    // the link is not undone when the scope ends, so the outer run must outlive any later use of
    // these numbers.
    if (m_pPrevious != nullptr && m_pPrevious != &run) run.ShareCorrelationNumbersOf(*m_pPrevious);
    t_pCurrentRun = &run;
}

SqlGenerationScope::~SqlGenerationScope() { t_pCurrentRun = m_pPrevious; }

SqlGenerationRun* GetCurrentSqlGenerationRun() { return t_pCurrentRun; }

// The run is remembered here so that the destructor changes the same one, whichever run is current
// by then.
ProjectionBuildScope::ProjectionBuildScope(BOOL bRestore) : m_pRun(t_pCurrentRun) {
    if (m_pRun == nullptr) return;
    m_bAfter = bRestore ? m_pRun->IsProjectionBuild() : FALSE;
    m_pRun->SetProjectionBuild(TRUE);
}

ProjectionBuildScope::~ProjectionBuildScope() {
    if (m_pRun != nullptr) m_pRun->SetProjectionBuild(m_bAfter);
}

SqlGenerationRun& RequireSqlGenerationRun() {
    if (t_pCurrentRun == nullptr) throw CSqlGenerationError(CSqlGenerationError::nNoGenerationRun);
    return *t_pCurrentRun;
}

int GetCaseRenderingMode() { return t_pCurrentRun != nullptr ? t_pCurrentRun->GetCaseRenderingMode() : 0; }

// Outside a run the mode is dropped, not kept for the next run.
void SetCaseRenderingMode(int nMode) {
    if (t_pCurrentRun != nullptr) t_pCurrentRun->SetCaseRenderingMode(nMode);
}

BOOL IsProjectionBuild() { return t_pCurrentRun != nullptr && t_pCurrentRun->IsProjectionBuild(); }
BOOL HasFullOuterJoin() { return t_pCurrentRun != nullptr && t_pCurrentRun->HasFullOuterJoin(); }
BOOL HasSnapshotTable() { return t_pCurrentRun != nullptr && t_pCurrentRun->HasSnapshotTable(); }
CString GetSqlDatabaseCode() { return t_pCurrentRun != nullptr ? t_pCurrentRun->GetDatabaseCode() : CString(); }
BOOL UsesNumberedMarkers() { return t_pCurrentRun != nullptr && t_pCurrentRun->UsesNumberedMarkers(); }

void SetParameterMarkerMode(BOOL bOn) {
    if (t_pCurrentRun != nullptr) t_pCurrentRun->SetParameterMarkerMode(bOn);
}
