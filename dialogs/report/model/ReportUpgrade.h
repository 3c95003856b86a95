// The question asked when a report written by an older build is opened:
// open it as a copy or upgrade it, and whether to ask again next time.
// Turning the question off is confirmed first; the confirmed answer becomes
// the default of later opens.
#pragma once

#include "wintypes.h"

enum { REPORT_UPGRADE_AS_COPY = 1, REPORT_UPGRADE_TO_CURRENT = 2 };

struct ReportUpgradeQuestion {
    int choice = REPORT_UPGRADE_AS_COPY;
    BOOL askAgain = TRUE;

    // OK: TRUE closes the dialog. With the question turned off the user is
    // asked to confirm; No turns it on again (askAgain back to TRUE) and
    // keeps the dialog open, Yes stores the choice as the default answer.
    BOOL Accept();
};
