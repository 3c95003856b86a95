// What a PDF or spreadsheet run does around its pages, and what an
// automation run does after it.
//
// PublishRunScope, for as long as it lasts: the document in page layout,
// the activity controller with message pumping and cancelling installed,
// and the first view's drawing switched off when asked. When the scope
// ends, however the run ends, the layout is the document's again, the
// default controller is installed, and the view draws again if the scope
// switched its drawing off.
//
// WaitForViewRedraw, after an automation run: the views of the document are
// updated (hint 2) and the waiting messages handled, with the application's
// idle processing between, until the first view has drawn, a quit message
// comes (it is posted again) or the time limit has passed. A document
// without a view does not wait.
//
// EnsureReportRows, before a run formats its first page: the report's own
// query runs when it has not (through its query mediator, so that a
// crosstab's layout follows the columns its run makes).
//
// PublishForAutomation runs an automation member's publish and then the
// wait, however the run ends: an automation error passes on after the wait,
// any other failure, and a run that answers false, raise error 24658.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <functional>
#include <memory>

class AtRepFr;
class IPublishDocument;
class IPublishView;
class ProcessControllerScope;

// False with the reason when the query did not run.
bool EnsureReportRows(AtRepFr& report, CString& error);

class PublishRunScope {
public:
    PublishRunScope(IPublishDocument& document, bool bSuppressViewDrawing);
    ~PublishRunScope();
    PublishRunScope(const PublishRunScope&) = delete;
    PublishRunScope& operator=(const PublishRunScope&) = delete;

private:
    IPublishDocument& m_document;
    BOOL m_bScreenLayout;
    IPublishView* m_pSuppressedView = nullptr;
    std::unique_ptr<ProcessControllerScope> m_pController;
};

// The views' update hint after a run: the pages are formatted again.
constexpr int kPublishUpdateHint = 2;
// How long the wait lasts at most.
constexpr DWORD kViewRedrawWaitMs = 5000;

// True when the view drew within the limit (or there is no view).
bool WaitForViewRedraw(IPublishDocument* pDocument, DWORD dwLimitMs = kViewRedrawWaitMs);

// The run answers whether it wrote the file, with the error's text when not.
BOOL PublishForAutomation(IPublishDocument& document, const std::function<bool(CString& error)>& run);
