// Report templates applied without a template window: a new document given
// the layout of a template file (or an empty layout), the preview picture
// of a report file read into a scratch document, and what the Apply
// Template and Format Styles commands of a report window ask of their
// document. Applying a template to an open report is
// CZelDoc::ApplyTemplateFile (ReportApplyTemplate.cpp).
#pragma once

#include "CString.h"
#include "wintypes.h"

class CZelDoc;
class PreviewPicture;

// What ApplyTemplateFile answers: nothing applied, or the update hint the
// views of the document are then sent (the report view's kHintRebuild and
// kHintRebuildFromStart, view/ReportView.h).
enum TemplateApplyHint {
    TEMPLATE_NOT_APPLIED = 0,      // the report is as it was
    TEMPLATE_LAYOUT_SWITCHED = 2,  // the document took the template's layout mode
    TEMPLATE_APPLIED = 4,          // the same layout mode: the views show the new layout from its start
};

// The target document takes the header of the file at templatePath and a
// copy of its report object when the file is a template that opens, else a
// new empty report; the report's query takes nQueryValue as its distinct
// option. rwScreenReport receives the template's screen-report word (1 for
// the empty report). Answers the header read's kind (REPORT_FILE_KIND_*):
// a report or snapshot file, or one that cannot be read, gives the empty
// report.
int LoadTemplateLayout(CZelDoc& target, int nQueryValue, const CString& templatePath, WORD& rwScreenReport);

// Opens the report file into the scratch document and answers its preview
// picture (from the summary's thumbnail, else from the preview stream;
// owned by the document); null when the file does not open or holds no
// picture.
const PreviewPicture* GetReportPicture(CZelDoc& scratch, const CString& path);

// Apply Template is offered while the catalog allows editing layouts and
// the report's query does not keep a fixed column list.
BOOL CanApplyTemplate(const CZelDoc& doc);

// After the styles dialog applied styles: every object of the report
// measures its content-sized sizes again; the views are then sent the
// report view's kHintRebuild.
void ResetSizesAfterStyles(CZelDoc& doc);
