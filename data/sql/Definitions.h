// Database definitions as the SQL environment reads them, beside the record
// and the registry lookups the catalog keeps (catalog/metareader/
// ConnectInfo.h): the definition override that automation sets, the one-line
// definition text read back into a record, the codes and name marks of a
// record, the names a database list offers, the check of a local-data
// folder and the security service's databases of the logged-on user.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConnectInfo;

// The process-wide definition override ("security;host;code;physical"); set
// while its text is not empty. Answers the text's length.
int SetDefinitionOverride(const char* lpszText);
CString GetDefinitionOverride();
BOOL IsDefinitionOverrideSet();

// "security;host;code;physical" as a record with an empty logical name. A
// field whose closing ";" is missing stays empty; the physical name is empty
// unless all three ";" were found.
std::unique_ptr<ConnectInfo> ParseDefinitionString(const char* lpszText);

// The definition of a name: the registry's entry, else (logging on to the
// security service when the application is not) the user's database of
// that name; null without a message when neither has one.
std::unique_ptr<ConnectInfo> FindDefinition(const char* lpszName);

BOOL IsCodeDB(const ConnectInfo& info);
BOOL IsCodePX(const ConnectInfo& info);
// None of "DB", "PX" and "BT": a server database.
BOOL IsServerCode(const ConnectInfo& info);
// Marks in the logical name: mode 1 whether it holds "^?"; mode 0 whether a
// "^" stands before the first "^?" (anywhere when there is none).
BOOL HasLogicalNameMark(const ConnectInfo& info, int nMode);

// The names a database list offers: every registry entry, then the logged-on
// user's databases of the security service that the list lacks.
std::vector<CString> GetDatabaseNames();

// Whether the folder of a local definition holds a local data file; the
// message says what was found (the found message only with bReport).
BOOL CheckLocalDefinition(const ConnectInfo& info, BOOL bReport);

// The databases the security service grants the logged-on user, read once
// per logon: a cache for other logon or user handles is read again, so one
// user never sees another's databases.
class CustodaneDatabasesInfoCache {
public:
    virtual ~CustodaneDatabasesInfoCache() = default;
    CustodaneDatabasesInfoCache(int nLogon, int nUser);

    BOOL IsForOtherHandles(int nLogon, int nUser) const { return nLogon != m_nLogon || nUser != m_nUser; }
    BOOL IsComplete() const { return m_bComplete; }
    // The names in name order; none unless the cache is complete.
    std::optional<std::vector<CString>> GetDatabaseNames() const;
    // The definition of a name (found without regard to case), its logical
    // name the asked one; null unless the cache is complete.
    std::unique_ptr<ConnectInfo> FindDefinition(const char* lpszName) const;

private:
    void Read();

    int m_nLogon;
    int m_nUser;
    std::vector<int> m_ids;
    BOOL m_bComplete = FALSE;
    std::map<std::string, std::string> m_definitions;
};

// The cache for these handles (read again when they changed).
CustodaneDatabasesInfoCache& GetCustodaneDatabasesCache(int nLogon, int nUser);
// Forgets the cache (logoff).
void ResetCustodaneDatabasesCache();
