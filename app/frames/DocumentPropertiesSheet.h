// The Document Properties sheet on the toolkit: the Summary page's edits and
// the Statistics page's shown values, laid out from the property-set
// library's page tables (CPropertiesDialog.h). Run by the name
// "document-properties" through the program's modal runner. The caption,
// the page captions and the labels are the library's own texts.
#pragma once

#include "CPropertiesDialog.h"

class IWxModalRunner;
class wxWindow;
class CZelDoc;

class DesktopDocumentPropertiesSheet : public IDocumentPropertiesSheet {
public:
    DesktopDocumentPropertiesSheet(wxWindow* pParent, IWxModalRunner& runner) : m_pParent(pParent), m_runner(runner) {}
    BOOL Run(SummaryPageValues& summary, const StatisticsPageValues& statistics) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};

// File > Properties on a report: the sheet over the report's summary; OK
// marks the report changed (the texts are written when it is saved).
// TRUE on OK.
bool RunDocumentProperties(wxWindow* pParent, IWxModalRunner& runner, CZelDoc& doc);

// The notebook's id, for the tests that answer the sheet (the pages'
// controls carry the ids of the library's page tables).
constexpr int kDocPropsNotebookId = 10900;
