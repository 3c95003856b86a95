/*
 * Holds the state behind the upgrade dialog and settles it in Ok, and supplies the column
 * description and name check. The user's own ask-again setting is kept apart from the answered
 * one, so switching between the options does not lose it.
 */
#include "CatalogUpgradeChoice.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/model/AtTable.h"

namespace catdlg {

void CatalogUpgradeChoice::ChooseOpenAsIs() { m_bOpenAsIs = TRUE; }

void CatalogUpgradeChoice::ChooseUpgradeNow() { m_bOpenAsIs = FALSE; }

void CatalogUpgradeChoice::SetAskAgain(BOOL bAsk) {
    // While upgrading is chosen the box is fixed as checked, so a change is dropped.
    if (m_bOpenAsIs) m_bUserAskAgain = bAsk;
}

BOOL CatalogUpgradeChoice::Ok(BOOL (*pfnConfirm)()) {
    m_bAskAgain = TRUE;
    if (!m_bOpenAsIs) {
        m_nChoice = UPGRADE_NOW;
        return TRUE;
    }
    m_nChoice = UPGRADE_OPEN_AS_IS;
    m_bAskAgain = m_bUserAskAgain;
    if (m_bAskAgain) return TRUE;
    // A missing confirm function counts as a No. The lines below then reset the answer, so a
    // second OK passes without the question.
    if (pfnConfirm != nullptr && pfnConfirm()) return TRUE;
    m_bUserAskAgain = TRUE;
    m_bAskAgain = TRUE;
    m_nChoice = UPGRADE_NOT_CHOSEN;
    return FALSE;
}

CString DescribeCatalogColumn(const AtColumn& column) {
    CString text;
    static_cast<const AtMeta&>(column).GetName(text);
    if (const AtTable* pTable = column.GetTable(); pTable != nullptr && pTable->HasAlias()) {
        CString alias;
        AfxFormatString1(alias, IDS_COLUMN_TABLE_ALIAS, pTable->GetAlias());
        text += " " + alias;
    }
    return text;
}

BOOL AcceptColumnName(const char* lpszNewName, CString& rName) {
    const CString name(lpszNewName != nullptr ? lpszNewName : "");
    if (name.IsEmpty()) {
        ZelMessageBoxById(IDS_COLUMN_NAME_EMPTY, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    rName = name;
    return TRUE;
}

}  // namespace catdlg
