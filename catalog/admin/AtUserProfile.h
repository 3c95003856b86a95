// AtUserProfile: a user class - one node of the catalog's tree of classes,
// a named set of restrictions with an optional password, a parent class and
// child classes (owned).
//
// A class is never less restricted than its ancestors: governor, client/
// server options and isolation levels are merged into a child when it is
// added and whenever a parent passes its settings on; folder, table and
// column denials and table filters are combined by the chain queries, which
// ask the class and each ancestor in turn.
//
// The password is kept only as a salted hash (AtSecrets.h); it cannot be
// read back, only verified. Classes read from older files hold it masked;
// VerifyPassword accepts that form, and the next save replaces it with the
// hash. Stored form: the settings part, name, password text, parent
// reference, 16-bit option word (bit 0x8000 set: the password text is a
// hash; older files never set it), then the child list.
#pragma once

#include "AtCatalogSettings.h"
#include "AtSecrets.h"
#include "CString.h"
#include "CollLists.h"

class AtUserProfile : public AtCatalogSettings {
    DECLARE_SERIAL(AtUserProfile)
public:
    // Option bit: the class comes from the master catalog.
    static constexpr DWORD OPTION_FROM_MASTER = 0x1;

    AtUserProfile() : AtUserProfile(nullptr, nullptr) {}
    AtUserProfile(const char* lpszName, const char* lpszPassword);
    // Deletes the child classes.
    ~AtUserProfile() override;

    const CString& GetName() const { return m_name; }
    void SetName(const char* lpszName) { m_name = lpszName; }
    AtUserProfile* GetParent() const { return m_pParent; }
    CObList& GetChildList() { return m_children; }
    const CObList& GetChildList() const { return m_children; }

    DWORD TestFlags(DWORD dwMask) const { return m_dwOptions & dwMask; }
    void SetFlags(DWORD dwBits, BOOL bSet);

    // ---- password ----
    BOOL HasPassword() const { return !m_password.IsEmpty(); }
    // NULL or "" removes the password; otherwise stores its hash.
    void SetPassword(const char* lpszPassword);
    // TRUE when the class has no password, or the password matches.
    BOOL VerifyPassword(const char* lpszPassword) const;
    AtSecretForm GetPasswordForm() const { return m_form; }
    // The stored form, for copying between catalogs (never shown).
    const CString& GetStoredPassword() const { return m_password; }

    // ---- tree ----
    BOOL IsSameOrDescendantOf(const AtUserProfile* pClass) const;
    // FALSE for NULL or an existing child; else adopts it and passes this
    // class's restrictions down its subtree.
    BOOL AddChildProfile(AtUserProfile* pChild);
    BOOL RemoveChildProfile(AtUserProfile* pChild);
    void PropagateToChildren();
    void ApplyParentRestrictions(AtCatalogSettings* pParent) override;

    // ---- chain queries (this class, then each ancestor) ----
    BOOL IsPermittedInChain(const AtNode* pNode) const;
    BOOL IsOwnPermittedInChain(const AtNode* pNode) const;
    BOOL CanSelectValuesInChain(const AtNode* pNode) const;
    BOOL CanSelectOwnValuesInChain(const AtNode* pNode) const;
    BOOL IsMetaPermittedInChain(CObject* pMeta) const;
    // Nearest class first.
    void CollectTableFiltersInChain(CObject* pTable, CObList& rResult) const;
    void CollectDeniedColumnsInChain(CObList& rResult);

    void Serialize(MFCArchive& ar) override;

private:
    template <class F>
    BOOL AllInChain(F f) const;

    CString m_name;
    CString m_password;
    AtUserProfile* m_pParent = nullptr;
    CObList m_children{10};
    DWORD m_dwOptions = 0;
    AtSecretForm m_form = AT_SECRET_PROTECTED;
};
