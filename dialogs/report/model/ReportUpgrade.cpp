#include "dialogs/report/model/ReportUpgrade.h"

#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

BOOL ReportUpgradeQuestion::Accept() {
    if (askAgain) return TRUE;
    const UINT textId = choice == REPORT_UPGRADE_AS_COPY ? IDS_UPGRADE_CONFIRM_COPY : IDS_UPGRADE_CONFIRM_UPGRADE;
    if (ZelMessageBoxById(textId, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        askAgain = TRUE;
        return FALSE;
    }
    // The default answer of later opens: 1 opens older reports as copies.
    PrefSetReportUpgradeChoice(choice == REPORT_UPGRADE_AS_COPY ? 1 : 0, TRUE);
    return TRUE;
}
