// The sample's grouped form report (it has a query) saved as a report file,
// for window tests that open the program on it.
#pragma once

#include <string>

#include "ReportDocumentUi.h"
#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleFormReport.h"
#include "app/ReportDocument.h"

namespace zeltest {

// Saves the report, in screen layout, at path; false with why when it cannot.
inline bool SaveFormReport(const std::string& catalog, const std::string& connect, const std::string& path, std::string& why) {
    SampleCatalogSession session;
    if (!session.Open(catalog, SqliteSampleDatabase(connect), why)) return false;
    SampleFormReport built;
    if (!BuildSampleFormReport(session.Catalog(), built, why)) return false;
    RecordingReportDocumentUi ui;
    ui.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, CString()});
    ui.saveWithDataAnswers.push_back(IDNO);
    CZelDoc::OpenContext context;
    context.pSession = &session.Session();
    context.pUi = &ui;
    CZelDoc document;
    if (!document.OnNewDocument(context)) {
        why = "no new report document";
        return false;
    }
    document.SetReport(built.pReport.release());
    document.SetReportLayout(TRUE);
    const BOOL bSaved = document.OnFileSave(context);
    document.OnCloseDocument();
    if (!bSaved) why = "the form report did not save";
    return bSaved != FALSE;
}

}  // namespace zeltest
