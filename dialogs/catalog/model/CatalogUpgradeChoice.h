// Two small dialogs of catalog maintenance without their windows: the
// choice for a catalog of an older build (open it as it is, or upgrade it
// now, and whether to ask again), and the catalog name of a column item
// beside its database column.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtColumn;

namespace catdlg {

enum CatalogUpgradeAnswer : int {
    UPGRADE_NOT_CHOSEN = 0,
    UPGRADE_OPEN_AS_IS = 1,
    UPGRADE_NOW = 2,
};

class CatalogUpgradeChoice {
public:
    // The option buttons: opening as it is lets the user set the ask-again
    // box (back to the state they last gave it); upgrading checks it and
    // greys it out.
    void ChooseOpenAsIs();
    void ChooseUpgradeNow();
    void SetAskAgain(BOOL bAsk);

    BOOL IsOpenAsIs() const { return m_bOpenAsIs; }
    BOOL IsAskAgainChecked() const { return m_bOpenAsIs ? m_bUserAskAgain : TRUE; }
    BOOL IsAskAgainEnabled() const { return m_bOpenAsIs; }

    // OK: TRUE closes the dialog. Opening as it is without asking again
    // is confirmed first (pfnConfirm answers the question); a No checks the
    // box again and keeps the dialog open.
    BOOL Ok(BOOL (*pfnConfirm)());
    int GetChoice() const { return m_nChoice; }
    BOOL GetAskAgain() const { return m_bAskAgain; }

private:
    BOOL m_bOpenAsIs = TRUE;
    BOOL m_bUserAskAgain = TRUE;
    int m_nChoice = UPGRADE_NOT_CHOSEN;
    BOOL m_bAskAgain = TRUE;
};

// The description of a column item's database column: its quoted name
// (table, a period, the column in double quotes), and the table's alias
// when it has one.
CString DescribeCatalogColumn(const AtColumn& column);
// OK of the column name: an empty name is refused with a message and
// leaves rName alone; otherwise rName takes the new name.
BOOL AcceptColumnName(const char* lpszNewName, CString& rName);

}  // namespace catdlg
