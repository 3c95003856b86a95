// The services of text frames in the product: the drawing layer's fonts and
// measures (DrawingTextFrameServices) and the system values that belong to
// the application: the open catalog (its path, its database's name, its
// description, the active user class), the database sign-on, and what the
// report document that holds the frame knows (its path, the catalog name
// stored in the report, the data time of its query, the filter texts).
//
// InstallApplicationServices installs it in every run, with or without
// windows, so that a report published in a batch run shows the same values
// as the report window. A frame that no document holds (a report being
// built) shows the report's own query's values and an empty path.
//
// User-interface thread only.
#pragma once

#include "output/instances/InTextFrFonts.h"

class ReportTextFrameServices : public DrawingTextFrameServices {
public:
    BOOL GetCatalogValue(UINT nKind, CString& out) override;
    BOOL GetLogonState(CString& user, CString& password) override;
    CString GetReportPath(AtTextFr& frame) override;
    CString GetReportCatalogName(AtTextFr& frame) override;
    void GetDataTime(AtTextFr& frame, LONG& date, LONG& time) override;
    CString GetFilterText(AtTextFr& frame, UINT nKind) override;
};

// Installs the product's text-frame services with the application's system
// values (once; later calls change nothing).
void InstallReportTextServices();
