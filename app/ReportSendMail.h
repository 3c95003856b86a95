// File Send Mail: the report, saved, handed to the desktop's mail program
// (xdg-email) as the attachment of a new message, which the user completes
// and sends from the composer. Nothing leaves the machine unless the user
// sends it.
#pragma once

#include "ReportDocument.h"

// The command is there when the mail program is found along PATH.
BOOL IsReportMailAvailable();

// A report that was never saved or has changes is saved first (File Save,
// which may ask for a name); then xdg-email is started with the file
// attached, as separate arguments and never through a shell. FALSE when the
// save was cancelled or failed, or the mail program could not be started
// (the user is told).
BOOL SendReportMail(CZelDoc& doc, const CZelDoc::OpenContext& context);
