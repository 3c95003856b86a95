// The fields of a report file's header record that the report's summary
// holder takes over when the file's summary streams cannot be read. The
// report document's header record holds these and further fields of its own.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "InternalLink.h"
#include "wintypes.h"

struct ReportHeader {
    // The version text of the writing program, NUL-padded (it may fill all
    // 12 bytes without a NUL).
    char signature[12] = {};
    WORD version = 0;           // build number of the writer
    WORD templateFlag = 0;      // non-zero for a template
    WORD snapshotFlag = 0;      // non-zero for a snapshot
    WORD screenReportFlag = 0;
    InternalLink catalogLink;   // the report's catalog; its base is the report's own path
    CTime catalogTime;          // the catalog stamp the report was made with
    CString startMacro;         // the macro to run when the report opens
    WORD wizardWord = 0;        // 0: the report can be edited by the report wizard

    // The signature as a text (up to its first NUL, at most 12 bytes).
    CString SignatureText() const {
        int n = 0;
        while (n < static_cast<int>(sizeof signature) && signature[n] != '\0') ++n;
        return CString(signature, n);
    }
};
