// The two option records every user class (and the catalog as a whole)
// carries: AtGovernor, the limits and permissions imposed on the queries and
// reports of the class, and AtClientServer, where query processing may run
// and how connections are held.
//
// Conventions: 0 means "no limit" for row counts, times and table counts;
// permission codes are 0 allowed, 1 allowed with a warning, 2 denied (larger
// is stricter); times are kept in minutes. A child class is never less
// restricted than its parent: ApplyParentLimits / ApplyParentOptions merge a
// parent's record into the child's.
#pragma once

#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

enum AtPermission : int {
    AT_PERMISSION_ALLOWED = 0,
    AT_PERMISSION_WARN = 1,
    AT_PERMISSION_DENIED = 2,
};

// No limit on the characters fetched of a text large value.
constexpr WORD AT_NO_TEXT_BLOB_LIMIT = 0xFFFF;
// No restriction on the query-processing level.
constexpr WORD AT_QUERY_PROCESSING_ANY = 0xFFFF;

class AtGovernor : public ZelObject {
    DECLARE_SERIAL(AtGovernor)
public:
    AtGovernor() = default;
    AtGovernor(const AtGovernor& other);
    AtGovernor& operator=(const AtGovernor& other);
    ~AtGovernor() override = default;

    BOOL CanCreateNewReports() const { return m_bCanCreateNewReports; }
    BOOL CanAddOrModifyFolders() const { return m_bCanAddOrModifyFolders; }
    BOOL CanAddOrModifyUserClasses() const { return m_bCanAddOrModifyUserClasses; }
    BOOL CanDirectEnterSQL() const { return m_bCanDirectEnterSQL; }
    int GetCrossProductPermission() const { return m_nCrossProductPermission; }
    int GetOuterJoinPermission() const { return m_nOuterJoinPermission; }
    int GetNonIndexSortingPermission() const { return m_nNonIndexSortingPermission; }
    int GetSelectDistinctPermission() const { return m_nSelectDistinctPermission; }
    DWORD GetRowsRetrievedWarnAfter() const { return m_dwRowsRetrievedWarnAfter; }
    DWORD GetMaxRowsRetrieved() const { return m_dwMaxRowsRetrieved; }
    DWORD GetQueryExecutionTimeWarnAfter() const { return m_dwQueryExecutionTimeWarnAfter; }
    DWORD GetMaxQueryExecutionTime() const { return m_dwMaxQueryExecutionTime; }
    WORD GetMaxTextBlobCharacters() const { return m_wMaxTextBlobCharacters; }
    WORD GetTablesPerReportWarnAfter() const { return m_wTablesPerReportWarnAfter; }
    WORD GetMaxTablesPerReport() const { return m_wMaxTablesPerReport; }
    BOOL HasTextBlobLimit() const { return m_wMaxTextBlobCharacters != AT_NO_TEXT_BLOB_LIMIT; }

    // Switching report creation off also switches folder changes off (a
    // class that cannot change layouts cannot change folders either).
    void SetCanCreateNewReports(BOOL b);
    void SetCanAddOrModifyFolders(BOOL b) { m_bCanAddOrModifyFolders = b; }
    void SetCanAddOrModifyUserClasses(BOOL b) { m_bCanAddOrModifyUserClasses = b; }
    void SetCanDirectEnterSQL(BOOL b) { m_bCanDirectEnterSQL = b; }
    void SetCrossProductPermission(int n) { m_nCrossProductPermission = n; }
    void SetOuterJoinPermission(int n) { m_nOuterJoinPermission = n; }
    void SetNonIndexSortingPermission(int n) { m_nNonIndexSortingPermission = n; }
    void SetSelectDistinctPermission(int n) { m_nSelectDistinctPermission = n; }
    void SetRowsRetrievedWarnAfter(DWORD n) { m_dwRowsRetrievedWarnAfter = n; }
    void SetMaxRowsRetrieved(DWORD n) { m_dwMaxRowsRetrieved = n; }
    void SetQueryExecutionTimeWarnAfter(DWORD n) { m_dwQueryExecutionTimeWarnAfter = n; }
    void SetMaxQueryExecutionTime(DWORD n) { m_dwMaxQueryExecutionTime = n; }
    void SetMaxTextBlobCharacters(WORD n) { m_wMaxTextBlobCharacters = n; }
    void ClearTextBlobLimit() { m_wMaxTextBlobCharacters = AT_NO_TEXT_BLOB_LIMIT; }
    void SetTablesPerReportWarnAfter(WORD n) { m_wTablesPerReportWarnAfter = n; }
    void SetMaxTablesPerReport(WORD n) { m_wMaxTablesPerReport = n; }

    // Makes this (child) governor at least as strict as the parent's.
    void ApplyParentLimits(const AtGovernor& parent);

    // 38 bytes, little-endian: four switches and four permission codes as 16
    // bits each, four 32-bit limits, three 16-bit values.
    void Serialize(MFCArchive& ar) override;

    bool operator==(const AtGovernor& other) const;

private:
    BOOL m_bCanCreateNewReports = TRUE;
    BOOL m_bCanAddOrModifyFolders = TRUE;
    BOOL m_bCanAddOrModifyUserClasses = TRUE;
    BOOL m_bCanDirectEnterSQL = FALSE;
    int m_nCrossProductPermission = AT_PERMISSION_DENIED;
    int m_nOuterJoinPermission = AT_PERMISSION_ALLOWED;
    int m_nNonIndexSortingPermission = AT_PERMISSION_ALLOWED;
    int m_nSelectDistinctPermission = AT_PERMISSION_ALLOWED;
    DWORD m_dwRowsRetrievedWarnAfter = 0;
    DWORD m_dwMaxRowsRetrieved = 0;
    DWORD m_dwQueryExecutionTimeWarnAfter = 0;
    DWORD m_dwMaxQueryExecutionTime = 0;
    WORD m_wMaxTextBlobCharacters = AT_NO_TEXT_BLOB_LIMIT;
    WORD m_wTablesPerReportWarnAfter = 0;
    WORD m_wMaxTablesPerReport = 0;
};

class AtClientServer : public ZelObject {
    DECLARE_SERIAL(AtClientServer)
public:
    AtClientServer() : AtClientServer(AT_QUERY_PROCESSING_ANY, FALSE) {}
    AtClientServer(WORD wQueryProcessing, BOOL bMinimizeConnectTime)
        : m_bMinimizeConnectTime(bMinimizeConnectTime), m_wQueryProcessing(wQueryProcessing) {}
    AtClientServer(const AtClientServer& other);
    AtClientServer& operator=(const AtClientServer& other);
    ~AtClientServer() override = default;

    // Switch A enables the second isolation level of the logon record.
    BOOL GetSwitchA() const { return m_bSwitchA; }
    BOOL GetSwitchB() const { return m_bSwitchB; }
    void SetSwitchA(BOOL b) { m_bSwitchA = b; }
    void SetSwitchB(BOOL b) { m_bSwitchB = b; }
    BOOL GetMinimizeConnectTime() const { return m_bMinimizeConnectTime; }
    void SetMinimizeConnectTime(BOOL b) { m_bMinimizeConnectTime = b; }
    // 1, 2 or 0xFFFF (no restriction); 0 as read from a file.
    WORD GetQueryProcessing() const { return m_wQueryProcessing; }
    void SetQueryProcessing(WORD w) { m_wQueryProcessing = w; }

    // The options only add obligations: what the parent sets stays set; the
    // lower processing level wins (0 counts as "not given").
    void ApplyParentOptions(const AtClientServer& parent);

    // Query processing and connect-time switch (16 bits each); from build
    // 15360 on also switches A and B.
    void Serialize(MFCArchive& ar) override;

    bool operator==(const AtClientServer& other) const;

private:
    BOOL m_bSwitchA = FALSE;
    BOOL m_bSwitchB = FALSE;
    BOOL m_bMinimizeConnectTime;
    WORD m_wQueryProcessing;
};
