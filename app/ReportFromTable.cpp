/*
 * Makes a saved report out of one catalog table and a template. GenerateReportFromTemplate drives
 * the other functions in a fixed order: check the template's header, load it as a new document,
 * give it the table's columns, then save it with the template's picture. Each step works on the
 * same document, which is dropped when a step fails, so nothing is saved before the columns are
 * in.
 */
#include "ReportFromTable.h"

#include <memory>
#include <string>

#include "AtExpr.h"
#include "AtQCol.h"
#include "PathUtils.h"
#include "app/ReportFileHeader.h"
#include "app/ReportOpen.h"
#include "app/TemplateLayout.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/ReportGeneration.h"
#include "dialogs/report/model/WizardReport.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"

bool BuildReportFromTable(CZelDoc& doc, AtTable& table, const std::vector<AtMeta*>& columns) {
    std::vector<AtColumn*> chosen;
    // Entries that are not columns are skipped, and a given list without a single column ends in
    // false; it does not fall back to the whole table.
    if (!columns.empty()) {
        for (AtMeta* pMeta : columns)
            if (auto* pColumn = dynamic_cast<AtColumn*>(pMeta)) chosen.push_back(pColumn);
    } else {
        for (POSITION pos = table.GetChildList().GetHeadPosition(); pos != nullptr;)
            if (auto* pColumn = dynamic_cast<AtColumn*>(table.GetChildList().GetNext(pos))) chosen.push_back(pColumn);
    }
    ReportQueryMediator* pFrame = doc.GetQueryFrame();
    // Tested before the title is set, so a refused call leaves the document as it was.
    if (chosen.empty() || pFrame == nullptr) return false;
    CString title;
    table.GetDisplayName(title);
    MakeFriendlyName(title);
    doc.SetTitle(title);
    pFrame->SetDataSourceKind(0, FALSE);
    CObList added;
    for (AtColumn* pColumn : chosen) {
        CString name = pColumn->GetName();
        MakeFriendlyName(name);
        // A catalog column item of the query's own over the table's column.
        auto* pExpr = new AtExpr(new AtDbCol(pColumn, nullptr, name, 0, FALSE, FALSE, FALSE), nullptr, name, 0);
        pExpr->SetDataType(pColumn->GetValueType());
        pExpr->Parse();
        pFrame->BindExpressionToColumn(pExpr, &added, -1, FALSE);
    }
    // A template without a data frame gives a report with query columns but
    // no frames for them.
    AtRepObj* pReport = doc.GetReport();
    if (pReport != nullptr && !added.IsEmpty() && pReport->GetDataFrame() != nullptr) {
        std::vector<AtQCol*> newColumns;
        for (POSITION pos = added.GetHeadPosition(); pos != nullptr;)
            newColumns.push_back(static_cast<AtQCol*>(added.GetNext(pos)));
        std::string why;
        LayOutWizardColumns(*pReport, newColumns, why);
    }
    return true;
}

int LoadTemplateAsNewReport(CZelDoc& doc, const CString& templatePath, const CZelDoc::OpenContext& context) {
    int nScreenReport = 1;
    if (doc.LoadReportFromTemplate(templatePath, nScreenReport) == REPORT_FILE_KIND_PLAIN) return 0;
    doc.SetScreenReport(nScreenReport != 0);
    // A generated report is a report of its own, never a template.
    doc.GetHeader().wTemplate = 0;
    return doc.OnNewDocument(context) ? 1 : -1;
}

bool SaveGeneratedReport(CZelDoc& doc, const CString& templatePath, const CString& path,
                         const CZelDoc::OpenContext& context) {
    if (!templatePath.IsEmpty()) {
        // The pointer got through scratch is used inside the same scope, before scratch is
        // destroyed. A template without a picture does not stop the save.
        CZelDoc scratch;
        if (const PreviewPicture* pPicture = GetReportPicture(scratch, templatePath)) doc.SavePreview(pPicture);
    }
    return doc.SaveDocument(path, context) != FALSE;
}

bool GenerateReportFromTemplate(AtTable& table, const CString& templatePath, const CString& outputPath,
                                const CZelDoc::OpenContext& context, CString* pWritten) {
    ReportFileHeader header;
    const int nKind = templatePath.IsEmpty() ? REPORT_FILE_KIND_CANNOT_OPEN
                                             : ReadReportHeaderFromFile(templatePath, header, nullptr);
    // Relies on plain, template and snapshot being neighbouring values with the refusals outside
    // them. A plain report passes here but is turned down by the load below, which answers 0 for
    // it.
    if (nKind < REPORT_FILE_KIND_PLAIN || nKind > REPORT_FILE_KIND_SNAPSHOT) return false;
    auto pDocument = std::make_unique<CZelDoc>();
    if (LoadTemplateAsNewReport(*pDocument, templatePath, context) != 1) return false;
    // The empty list stands for every column of the table.
    if (!BuildReportFromTable(*pDocument, table, {})) return false;
    CString path = outputPath;
    if (path.IsEmpty() || !IsUsableFileName(path, FALSE)) {
        CString safeName;
        table.GetFileSafeName(safeName);
        path = catdlg::MakeReportFileName("", safeName.GetString()).c_str();
    }
    const bool bSaved = !path.IsEmpty() && SaveGeneratedReport(*pDocument, templatePath, path, context);
    // Written on success alone; after a failure the caller's text is unchanged.
    if (bSaved && pWritten != nullptr) *pWritten = path;
    return bSaved;
}
