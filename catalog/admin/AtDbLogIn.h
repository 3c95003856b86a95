// AtDbLogIn: the database logon of a user class - the user name and
// password the class signs on with when it does not use the user's own
// database logon - and the transaction isolation levels of its connections.
//
// The logon values are sealed with the site key (see AtSecrets.h) as soon as
// they are set and stay sealed in memory and in the file; GetValue opens them
// for the database layer. Records read from older files hold them masked;
// those are sealed on the next save. A value is never logged or shown.
//
// Stored form: the value map (CMapStringToString form), then a 16-bit word
// holding the own-logon switch (bit 0x8000 set: the values are sealed; older
// files never set it), then the read and the second isolation level as
// signed 16-bit values (files before build 15360: one level for both).
#pragma once

#include "AtSecrets.h"
#include "CString.h"
#include "CollMaps.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtCatalogSettings;
class MFCArchive;

// Isolation level values besides 1 to 6.
constexpr int AT_ISOLATION_NONE = 0;
constexpr int AT_ISOLATION_DATABASE_DEFAULT = -2;

class AtDbLogIn : public ZelObject {
    DECLARE_SERIAL(AtDbLogIn)
public:
    // Both keys with empty values, own logon, levels from the attached
    // database.
    AtDbLogIn();
    AtDbLogIn(const AtDbLogIn& other);
    AtDbLogIn& operator=(const AtDbLogIn& other);
    ~AtDbLogIn() override = default;

    // The value under the key's text; FALSE (and an empty text) when the
    // record has no such key or the value cannot be opened (no site key, or
    // sealed with another one).
    BOOL GetValue(UINT nKeyId, CString& rValue) const;
    // Stores the value sealed; FALSE, changing nothing, for a key the record
    // does not hold or when no site key can be had.
    BOOL SetValue(UINT nKeyId, const char* lpszValue);

    BOOL GetUseOwnLogon() const { return m_bUseOwnLogon; }
    // Switching to the own logon empties every value (the keys stay).
    void SetUseOwnLogon(BOOL bOwn);

    int GetReadIsolationLevel() const { return m_nReadLevel; }
    void SetReadIsolationLevel(int n) { m_nReadLevel = n; }
    int GetSecondIsolationLevel() const { return m_nSecondLevel; }
    void SetSecondIsolationLevel(int n) { m_nSecondLevel = n; }

    // Both levels from the attached database: its default when offered, else
    // the lowest offered level; unchanged when there is no SQL environment
    // or nothing is offered.
    void ResetIsolationLevels();
    // The lower positive level wins; a parent without a level (0 or the
    // database default) passes that on.
    void ApplyParentLevels(const AtDbLogIn& parent);

    AtCatalogSettings* GetOwner() const { return m_pOwner; }
    void SetOwner(AtCatalogSettings* pOwner) { m_pOwner = pOwner; }

    // The form the values are kept in (for the upgrade of older files).
    AtSecretForm GetSecretForm() const { return m_form; }

    void Serialize(MFCArchive& ar) override;

    // Same levels, switch, keys and (opened) values.
    bool IsEqual(const AtDbLogIn& other) const;

    // The key text of a string number.
    static CString KeyText(UINT nKeyId);

private:
    // Seals every masked value; FALSE when no site key can be had (then
    // nothing changes).
    BOOL SealAll();
    // Initial levels from the attached database.
    void InitialLevels();

    int m_nReadLevel = 0;
    int m_nSecondLevel = 0;
    BOOL m_bUseOwnLogon = TRUE;
    CMapStringToString m_values;
    AtCatalogSettings* m_pOwner = nullptr;
    AtSecretForm m_form = AT_SECRET_PROTECTED;
};
