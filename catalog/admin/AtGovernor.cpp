#include "AtGovernor.h"

#include "BuildGates.h"
#include "MFCArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(AtGovernor, ZelObject, 0)
IMPLEMENT_SERIAL(AtClientServer, ZelObject, 0)

namespace {

// A limit of the parent counts when it is set (not 0); the child keeps its
// own only when that is a set limit below the parent's.
template <class T>
T StricterLimit(T child, T parent) {
    if (parent == 0) return child;
    return (child == 0 || child >= parent) ? parent : child;
}

}  // namespace

AtGovernor::AtGovernor(const AtGovernor& other) : ZelObject(other) { *this = other; }

AtGovernor& AtGovernor::operator=(const AtGovernor& other) {
    if (this == &other) return *this;
    m_bCanCreateNewReports = other.m_bCanCreateNewReports;
    m_bCanAddOrModifyFolders = other.m_bCanAddOrModifyFolders;
    m_bCanAddOrModifyUserClasses = other.m_bCanAddOrModifyUserClasses;
    m_bCanDirectEnterSQL = other.m_bCanDirectEnterSQL;
    m_nCrossProductPermission = other.m_nCrossProductPermission;
    m_nOuterJoinPermission = other.m_nOuterJoinPermission;
    m_nNonIndexSortingPermission = other.m_nNonIndexSortingPermission;
    m_nSelectDistinctPermission = other.m_nSelectDistinctPermission;
    m_dwRowsRetrievedWarnAfter = other.m_dwRowsRetrievedWarnAfter;
    m_dwMaxRowsRetrieved = other.m_dwMaxRowsRetrieved;
    m_dwQueryExecutionTimeWarnAfter = other.m_dwQueryExecutionTimeWarnAfter;
    m_dwMaxQueryExecutionTime = other.m_dwMaxQueryExecutionTime;
    m_wMaxTextBlobCharacters = other.m_wMaxTextBlobCharacters;
    m_wTablesPerReportWarnAfter = other.m_wTablesPerReportWarnAfter;
    m_wMaxTablesPerReport = other.m_wMaxTablesPerReport;
    return *this;
}

bool AtGovernor::operator==(const AtGovernor& o) const {
    return m_bCanCreateNewReports == o.m_bCanCreateNewReports && m_bCanAddOrModifyFolders == o.m_bCanAddOrModifyFolders &&
           m_bCanAddOrModifyUserClasses == o.m_bCanAddOrModifyUserClasses &&
           m_bCanDirectEnterSQL == o.m_bCanDirectEnterSQL && m_nCrossProductPermission == o.m_nCrossProductPermission &&
           m_nOuterJoinPermission == o.m_nOuterJoinPermission &&
           m_nNonIndexSortingPermission == o.m_nNonIndexSortingPermission &&
           m_nSelectDistinctPermission == o.m_nSelectDistinctPermission &&
           m_dwRowsRetrievedWarnAfter == o.m_dwRowsRetrievedWarnAfter && m_dwMaxRowsRetrieved == o.m_dwMaxRowsRetrieved &&
           m_dwQueryExecutionTimeWarnAfter == o.m_dwQueryExecutionTimeWarnAfter &&
           m_dwMaxQueryExecutionTime == o.m_dwMaxQueryExecutionTime &&
           m_wMaxTextBlobCharacters == o.m_wMaxTextBlobCharacters &&
           m_wTablesPerReportWarnAfter == o.m_wTablesPerReportWarnAfter && m_wMaxTablesPerReport == o.m_wMaxTablesPerReport;
}

void AtGovernor::SetCanCreateNewReports(BOOL b) {
    m_bCanCreateNewReports = b;
    if (!b) m_bCanAddOrModifyFolders = FALSE;
}

void AtGovernor::ApplyParentLimits(const AtGovernor& parent) {
    if (!parent.m_bCanCreateNewReports) m_bCanCreateNewReports = FALSE;
    if (!parent.m_bCanAddOrModifyFolders) m_bCanAddOrModifyFolders = FALSE;
    if (!parent.m_bCanAddOrModifyUserClasses) m_bCanAddOrModifyUserClasses = FALSE;
    if (!parent.m_bCanDirectEnterSQL) m_bCanDirectEnterSQL = FALSE;
    m_nCrossProductPermission = std::max(m_nCrossProductPermission, parent.m_nCrossProductPermission);
    m_nOuterJoinPermission = std::max(m_nOuterJoinPermission, parent.m_nOuterJoinPermission);
    m_nNonIndexSortingPermission = std::max(m_nNonIndexSortingPermission, parent.m_nNonIndexSortingPermission);
    m_nSelectDistinctPermission = std::max(m_nSelectDistinctPermission, parent.m_nSelectDistinctPermission);
    m_dwRowsRetrievedWarnAfter = StricterLimit(m_dwRowsRetrievedWarnAfter, parent.m_dwRowsRetrievedWarnAfter);
    m_dwMaxRowsRetrieved = StricterLimit(m_dwMaxRowsRetrieved, parent.m_dwMaxRowsRetrieved);
    m_dwQueryExecutionTimeWarnAfter = StricterLimit(m_dwQueryExecutionTimeWarnAfter, parent.m_dwQueryExecutionTimeWarnAfter);
    m_dwMaxQueryExecutionTime = StricterLimit(m_dwMaxQueryExecutionTime, parent.m_dwMaxQueryExecutionTime);
    // 0xFFFF (no limit) is the largest value, so it loses to any limit.
    m_wMaxTextBlobCharacters = std::min(m_wMaxTextBlobCharacters, parent.m_wMaxTextBlobCharacters);
    m_wTablesPerReportWarnAfter = StricterLimit(m_wTablesPerReportWarnAfter, parent.m_wTablesPerReportWarnAfter);
    m_wMaxTablesPerReport = StricterLimit(m_wMaxTablesPerReport, parent.m_wMaxTablesPerReport);
}

void AtGovernor::Serialize(MFCArchive& ar) {
    // Embedded in the settings, never a referenced object: no root part.
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_bCanCreateNewReports));
        ar.WriteUInt16(static_cast<UINT>(m_bCanAddOrModifyFolders));
        ar.WriteUInt16(static_cast<UINT>(m_bCanAddOrModifyUserClasses));
        ar.WriteUInt16(static_cast<UINT>(m_bCanDirectEnterSQL));
        ar.WriteWord(static_cast<SHORT>(m_nCrossProductPermission));
        ar.WriteWord(static_cast<SHORT>(m_nOuterJoinPermission));
        ar.WriteWord(static_cast<SHORT>(m_nNonIndexSortingPermission));
        ar.WriteWord(static_cast<SHORT>(m_nSelectDistinctPermission));
        ar.WriteDWord(m_dwRowsRetrievedWarnAfter);
        ar.WriteDWord(m_dwMaxRowsRetrieved);
        ar.WriteDWord(m_dwQueryExecutionTimeWarnAfter);
        ar.WriteDWord(m_dwMaxQueryExecutionTime);
        ar.WriteWord(m_wMaxTextBlobCharacters);
        ar.WriteWord(m_wTablesPerReportWarnAfter);
        ar.WriteWord(m_wMaxTablesPerReport);
    } else {
        m_bCanCreateNewReports = static_cast<BOOL>(ar.ReadUInt16());
        m_bCanAddOrModifyFolders = static_cast<BOOL>(ar.ReadUInt16());
        m_bCanAddOrModifyUserClasses = static_cast<BOOL>(ar.ReadUInt16());
        m_bCanDirectEnterSQL = static_cast<BOOL>(ar.ReadUInt16());
        SHORT s = 0;
        ar.ReadWord(s);
        m_nCrossProductPermission = s;
        ar.ReadWord(s);
        m_nOuterJoinPermission = s;
        ar.ReadWord(s);
        m_nNonIndexSortingPermission = s;
        ar.ReadWord(s);
        m_nSelectDistinctPermission = s;
        m_dwRowsRetrievedWarnAfter = ar.ReadDWord();
        m_dwMaxRowsRetrieved = ar.ReadDWord();
        m_dwQueryExecutionTimeWarnAfter = ar.ReadDWord();
        m_dwMaxQueryExecutionTime = ar.ReadDWord();
        m_wMaxTextBlobCharacters = ar.ReadWord();
        m_wTablesPerReportWarnAfter = ar.ReadWord();
        m_wMaxTablesPerReport = ar.ReadWord();
    }
}

AtClientServer::AtClientServer(const AtClientServer& other) : ZelObject(other) { *this = other; }

AtClientServer& AtClientServer::operator=(const AtClientServer& other) {
    if (this == &other) return *this;
    m_bSwitchA = other.m_bSwitchA;
    m_bSwitchB = other.m_bSwitchB;
    m_bMinimizeConnectTime = other.m_bMinimizeConnectTime;
    m_wQueryProcessing = other.m_wQueryProcessing;
    return *this;
}

bool AtClientServer::operator==(const AtClientServer& o) const {
    return m_bSwitchA == o.m_bSwitchA && m_bSwitchB == o.m_bSwitchB &&
           m_bMinimizeConnectTime == o.m_bMinimizeConnectTime && m_wQueryProcessing == o.m_wQueryProcessing;
}

void AtClientServer::ApplyParentOptions(const AtClientServer& parent) {
    if (parent.m_bMinimizeConnectTime) m_bMinimizeConnectTime = TRUE;
    if (parent.m_bSwitchA) m_bSwitchA = TRUE;
    if (parent.m_bSwitchB) m_bSwitchB = TRUE;
    if (m_wQueryProcessing == 0)
        m_wQueryProcessing = parent.m_wQueryProcessing;
    else if (parent.m_wQueryProcessing != 0)
        m_wQueryProcessing = std::min(m_wQueryProcessing, parent.m_wQueryProcessing);
}

void AtClientServer::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(m_wQueryProcessing);
        ar.WriteUInt16(static_cast<UINT>(m_bMinimizeConnectTime));
        ar.WriteUInt16(static_cast<UINT>(m_bSwitchA));
        ar.WriteUInt16(static_cast<UINT>(m_bSwitchB));
    } else {
        m_wQueryProcessing = ar.ReadWord();
        m_bMinimizeConnectTime = static_cast<BOOL>(ar.ReadUInt16());
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) {
            m_bSwitchA = FALSE;
            m_bSwitchB = FALSE;
        } else {
            m_bSwitchA = static_cast<BOOL>(ar.ReadUInt16());
            m_bSwitchB = static_cast<BOOL>(ar.ReadUInt16());
        }
    }
}
