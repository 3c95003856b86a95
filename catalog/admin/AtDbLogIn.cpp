#include "AtDbLogIn.h"

#include "AtAdminEnvironment.h"
#include "BuildGates.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ResourceTextOr.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtDbLogIn, ZelObject, 0)

namespace {

// Bit of the stored own-logon word that marks sealed values.
constexpr WORD kSealedValuesBit = 0x8000;

}  // namespace

CString AtDbLogIn::KeyText(UINT nKeyId) {
    if (nKeyId == IDS_LOGON_KEY_USER) return ZelLoadTextOr(nKeyId, "UserName");
    if (nKeyId == IDS_LOGON_KEY_PASSWORD) return ZelLoadTextOr(nKeyId, "Password");
    return ZelLoadTextOr(nKeyId, "");
}

AtDbLogIn::AtDbLogIn() {
    m_values.SetAt(KeyText(IDS_LOGON_KEY_USER), "");
    m_values.SetAt(KeyText(IDS_LOGON_KEY_PASSWORD), "");
    InitialLevels();
}

AtDbLogIn::AtDbLogIn(const AtDbLogIn& other) : ZelObject(other) { *this = other; }

AtDbLogIn& AtDbLogIn::operator=(const AtDbLogIn& other) {
    if (this == &other) return *this;
    m_nReadLevel = other.m_nReadLevel;
    m_nSecondLevel = other.m_nSecondLevel;
    m_bUseOwnLogon = other.m_bUseOwnLogon;
    m_form = other.m_form;
    m_values.RemoveAll();
    for (POSITION pos = other.m_values.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        other.m_values.GetNextAssoc(pos, key, value);
        m_values.SetAt(key, value);
    }
    m_pOwner = nullptr;
    return *this;
}

void AtDbLogIn::InitialLevels() {
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    m_nReadLevel = m_nSecondLevel = AT_ISOLATION_NONE;
    if (!pEnv->HasSqlEnvironment() || !pEnv->IsDatabaseAttached() || pEnv->GetSqlFeature(0)) return;
    for (int n = 1; n <= 6; ++n) {
        if (pEnv->GetSqlFeature(n)) {
            m_nReadLevel = m_nSecondLevel = n;
            return;
        }
    }
    if (pEnv->GetSqlFeature(AT_ISOLATION_DATABASE_DEFAULT))
        m_nReadLevel = m_nSecondLevel = AT_ISOLATION_DATABASE_DEFAULT;
}

void AtDbLogIn::ResetIsolationLevels() {
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    if (!pEnv->HasSqlEnvironment()) return;
    if (pEnv->GetSqlFeature(AT_ISOLATION_DATABASE_DEFAULT)) {
        m_nReadLevel = m_nSecondLevel = AT_ISOLATION_DATABASE_DEFAULT;
        return;
    }
    for (int n = 6; n >= 1; --n)
        if (pEnv->GetSqlFeature(n)) m_nReadLevel = m_nSecondLevel = n;
}

void AtDbLogIn::ApplyParentLevels(const AtDbLogIn& parent) {
    auto merge = [](int c, int p) {
        if (p == AT_ISOLATION_NONE || p == AT_ISOLATION_DATABASE_DEFAULT) return p;
        if (c == AT_ISOLATION_NONE || c == AT_ISOLATION_DATABASE_DEFAULT || p < c) return p;
        return c;
    };
    m_nReadLevel = merge(m_nReadLevel, parent.m_nReadLevel);
    m_nSecondLevel = merge(m_nSecondLevel, parent.m_nSecondLevel);
}

BOOL AtDbLogIn::GetValue(UINT nKeyId, CString& rValue) const {
    rValue.Empty();
    CString stored;
    if (!m_values.Lookup(KeyText(nKeyId), stored)) return FALSE;
    if (stored.IsEmpty()) return TRUE;
    if (m_form != AT_SECRET_PROTECTED) {
        rValue = AtMaskSecret(stored, m_form);
        return TRUE;
    }
    return AtOpenSealedValue(stored, rValue);
}

BOOL AtDbLogIn::SealAll() {
    if (m_form == AT_SECRET_PROTECTED) return TRUE;
    // Seal into a copy first, so a missing key leaves the record as it was.
    CMapStringToString sealed;
    for (POSITION pos = m_values.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        m_values.GetNextAssoc(pos, key, value);
        CString box;
        if (!value.IsEmpty() && !AtSealValue(AtMaskSecret(value, m_form), box)) return FALSE;
        sealed.SetAt(key, box);
    }
    for (POSITION pos = sealed.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        sealed.GetNextAssoc(pos, key, value);
        m_values.SetAt(key, value);
    }
    m_form = AT_SECRET_PROTECTED;
    return TRUE;
}

BOOL AtDbLogIn::SetValue(UINT nKeyId, const char* lpszValue) {
    const CString key = KeyText(nKeyId);
    CString old;
    if (!m_values.Lookup(key, old)) return FALSE;
    if (!SealAll()) return FALSE;
    CString box;
    const CString plain(lpszValue != nullptr ? lpszValue : "");
    if (!plain.IsEmpty() && !AtSealValue(plain, box)) return FALSE;
    m_values.SetAt(key, box);
    return TRUE;
}

void AtDbLogIn::SetUseOwnLogon(BOOL bOwn) {
    if ((m_bUseOwnLogon != FALSE) == (bOwn != FALSE)) return;
    m_bUseOwnLogon = bOwn;
    if (!bOwn) return;
    for (POSITION pos = m_values.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        m_values.GetNextAssoc(pos, key, value);
        m_values.SetAt(key, "");
    }
}

void AtDbLogIn::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        // Never write a value in a form that the file's reader can undo
        // without the site key: no key, no save.
        if (!SealAll()) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        CallSerialize(ar, m_values);
        ar.WriteWord(static_cast<WORD>((m_bUseOwnLogon ? 1 : 0) | kSealedValuesBit));
        ar.WriteWord(static_cast<SHORT>(m_nReadLevel));
        ar.WriteWord(static_cast<SHORT>(m_nSecondLevel));
    } else {
        m_values.RemoveAll();
        CallSerialize(ar, m_values);
        const WORD wSwitch = ar.ReadWord();
        m_bUseOwnLogon = (wSwitch & ~kSealedValuesBit) != 0;
        SHORT s = 0;
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) {
            ar.ReadWord(s);
            m_nReadLevel = m_nSecondLevel = s;
        } else {
            ar.ReadWord(s);
            m_nReadLevel = s;
            ar.ReadWord(s);
            m_nSecondLevel = s;
        }
        if (wSwitch & kSealedValuesBit)
            m_form = AT_SECRET_PROTECTED;
        else
            m_form = IsFileBuildOlderThan(ar, ZEL_BUILD_CURRENT_MASK) ? AT_SECRET_MASKED_OLD : AT_SECRET_MASKED_CURRENT;
    }
}

bool AtDbLogIn::IsEqual(const AtDbLogIn& other) const {
    if (m_nReadLevel != other.m_nReadLevel || m_nSecondLevel != other.m_nSecondLevel ||
        (m_bUseOwnLogon != FALSE) != (other.m_bUseOwnLogon != FALSE) || m_values.GetCount() != other.m_values.GetCount())
        return false;
    for (POSITION pos = m_values.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        m_values.GetNextAssoc(pos, key, value);
        CString otherStored;
        if (!other.m_values.Lookup(key, otherStored)) return false;
    }
    for (UINT nKey : {IDS_LOGON_KEY_USER, IDS_LOGON_KEY_PASSWORD}) {
        CString a, b;
        const BOOL bA = GetValue(nKey, a);
        const BOOL bB = other.GetValue(nKey, b);
        if (bA != bB || !AtSecretsEqual(a, b)) return false;
    }
    return true;
}
