// A database definition as the catalog sees it (ConnectInfo: logical name,
// host, two-letter DBMS code, physical and security strings) and the two
// ways between it and the database-definition registry.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtMetaQualification;

class ConnectInfo {
public:
    ConnectInfo(const char* lpszLogical, const char* lpszPhysical, const char* lpszHost, const char* lpszCode,
                const char* lpszSecurity);

    const char* GetLogical() const { return m_logical; }
    const char* GetHost() const { return m_host; }
    const char* GetCode() const { return m_code; }
    const char* GetPhysical() const { return m_physical; }
    const char* GetSecurity() const { return m_security; }
    void SetPhysical(const char* lpszPhysical) { m_physical = lpszPhysical; }
    // The security text was sealed with another site key and could not be
    // read here (GetSecurity answers nothing): it is not compared, never
    // replaces another, and the sign-on offers the password.
    BOOL IsSecurityUnread() const { return m_bSecurityUnread; }
    void SetSecurityUnread(BOOL b) { m_bSecurityUnread = b; }

    // Whether connecting asks for a user id (0) or a password (1): the
    // prompt marks "^" and "^?" in the security string.
    BOOL AsksFor(int nWhat) const;
    // security;host;code;physical
    CString GetConnectionText() const;
    // TRUE when host, code, physical or security differ ignoring case; the
    // logical names are not compared.
    BOOL Differs(const ConnectInfo& other) const;
    // TRUE when this definition reaches another database than the other
    // (a catalog's own): another engine (code, ignoring case), host or
    // connection text. A different security string alone asks for the
    // logon differently, on the same database; an own definition without
    // engine and connection text says nothing to compare (FALSE).
    BOOL NamesOtherDatabase(const ConnectInfo& other) const;

private:
    CString m_logical;
    CString m_host;
    CString m_code;
    CString m_physical;
    CString m_security;
    BOOL m_bSecurityUnread = FALSE;
};

// The registry's definition of that name as a new record (the caller
// deletes it), or null when there is none.
ConnectInfo* CreateConnectInfoFromDefinition(const char* lpszName);
// Adds (or replaces) the record's definition in the registry and commits
// it. FALSE when the registry refuses or cannot be written.
BOOL AddDefinitionFromConnectInfo(const ConnectInfo& info);

// The definition a database (AtDBase) or a local-data level (AtTblParent)
// carries, as a new record (the caller deletes it); null for other nodes.
ConnectInfo* CreateConnectInfo(const AtMetaQualification& node);
// Gives the node the record's strings: a database takes the logical name
// and all four strings, a local-data level its physical, host and
// security strings.
void SetDefinition(AtMetaQualification& node, const ConnectInfo& info);
