/*
 * Carries database definitions as plain strings between the definition registry and the catalog's
 * nodes, and compares them. One pair of functions copies a registry entry to a record and back;
 * the other pair does the same for a node, picking the node's kind by a runtime type test. The
 * records made here are allocated with new and belong to the caller. A mark for a security text
 * that could not be read travels with the strings and changes how they are compared and written.
 */
#include "ConnectInfo.h"

#include "catalog/model/AtMeta.h"
#include "Mbcs.h"
#include "Ordane.h"

ConnectInfo::ConnectInfo(const char* lpszLogical, const char* lpszPhysical, const char* lpszHost, const char* lpszCode,
                         const char* lpszSecurity)
    : m_logical(lpszLogical != nullptr ? lpszLogical : ""),
      m_host(lpszHost != nullptr ? lpszHost : ""),
      m_code(lpszCode != nullptr ? lpszCode : ""),
      m_physical(lpszPhysical != nullptr ? lpszPhysical : ""),
      m_security(lpszSecurity != nullptr ? lpszSecurity : "") {}

BOOL ConnectInfo::AsksFor(int nWhat) const {
    // The character after the caret tells the two questions apart: "^?" alone answers TRUE for 1
    // and FALSE for 0, a lone "^" the reverse, and "^;^?" TRUE for both.
    if (nWhat == 1) return m_security.Find("^?") >= 0;
    // A "^" that is not the start of "^?" asks for the user id.
    for (int i = 0; i < m_security.GetLength(); ++i)
        if (m_security[i] == '^' && (i + 1 >= m_security.GetLength() || m_security[i + 1] != '?')) return TRUE;
    return FALSE;
}

CString ConnectInfo::GetConnectionText() const { return m_security + ";" + m_host + ";" + m_code + ";" + m_physical; }

BOOL ConnectInfo::Differs(const ConnectInfo& other) const {
    // An unread text on either side is left out, as its empty string would otherwise count as a
    // difference from a real one.
    const BOOL bSecurityKnown = !m_bSecurityUnread && !other.m_bSecurityUnread;
    return _mbsicmp(m_host, other.m_host) != 0 || _mbsicmp(m_code, other.m_code) != 0 ||
           _mbsicmp(m_physical, other.m_physical) != 0 ||
           (bSecurityKnown && _mbsicmp(m_security, other.m_security) != 0);
}

BOOL ConnectInfo::NamesOtherDatabase(const ConnectInfo& other) const {
    if (other.m_code.IsEmpty() && other.m_physical.IsEmpty()) return FALSE;
    // Host and physical string are compared exactly here, so "Srv" and "srv" count as two
    // databases, while Differs treats them as the same.
    return m_host != other.m_host || _mbsicmp(m_code, other.m_code) != 0 || m_physical != other.m_physical;
}

ConnectInfo* CreateConnectInfoFromDefinition(const char* lpszName) {
    if (lpszName == nullptr || *lpszName == '\0') return nullptr;
    const CDefnEntry* pEntry = CDefnEntryManager::Get().FindEntry(lpszName);
    if (pEntry == nullptr) return nullptr;
    auto* pInfo = new ConnectInfo(pEntry->GetLogicalString(), pEntry->GetPhysicalString(), pEntry->GetHostString(),
                                  pEntry->GetCodeString(), pEntry->GetSecurityString());
    pInfo->SetSecurityUnread(pEntry->IsSecurityUnread() ? TRUE : FALSE);
    return pInfo;
}

BOOL AddDefinitionFromConnectInfo(const ConnectInfo& info) {
    // Built from the five strings, not from the joined connection text: a
    // security or host string holding ";" would shift the fields of the text.
    CDefnEntry entry(info.GetLogical(), info.GetPhysical(), info.GetHost(), info.GetCode(), info.GetSecurity());
    CDefnEntryManager& registry = CDefnEntryManager::Get();
    if (!registry.AddEntry(entry)) return FALSE;
    // The commit runs only after the entry was accepted, and its result is the caller's answer.
    return registry.Commit(1);
}

ConnectInfo* CreateConnectInfo(const AtMetaQualification& node) {
    if (const auto* pDb = DYNAMIC_DOWNCAST(AtDBase, const_cast<AtMetaQualification*>(&node))) {
        auto* pInfo = new ConnectInfo(pDb->GetName(), pDb->GetPhysical(), pDb->GetHost(), pDb->GetCode(),
                                      pDb->GetSecurity());
        pInfo->SetSecurityUnread(pDb->IsSecurityUnread());
        return pInfo;
    }
    if (const auto* pLevel = DYNAMIC_DOWNCAST(AtTblParent, const_cast<AtMetaQualification*>(&node)))
        return new ConnectInfo(pLevel->GetName(), pLevel->GetPhysical(), pLevel->GetHost(),
                               AtTblParent::GetLocalDataCode(), pLevel->GetSecurity());
    return nullptr;
}

void SetDefinition(AtMetaQualification& node, const ConnectInfo& info) {
    // An empty security text in the record also leaves the database's own in place when that one
    // is marked unread; otherwise the empty text is handed on.
    if (auto* pDb = DYNAMIC_DOWNCAST(AtDBase, &node)) {
        // A security text that could not be read says nothing: the
        // database keeps its own.
        pDb->SetDefinitionStrings(info.GetLogical(), info.GetPhysical(), info.GetHost(), info.GetCode(),
                                  info.IsSecurityUnread() || (pDb->IsSecurityUnread() && *info.GetSecurity() == '\0')
                                      ? nullptr
                                      : info.GetSecurity());
    } else if (auto* pLevel = DYNAMIC_DOWNCAST(AtTblParent, &node)) {
        pLevel->SetDefinitionStrings(info.GetPhysical(), info.GetHost(), info.GetSecurity());
    }
}
