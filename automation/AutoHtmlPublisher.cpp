#include "AutoHtmlPublisher.h"

#include <filesystem>
#include <stdexcept>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoReport.h"
#include "AutoVariant.h"
#include "PrefAccessors.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/HtmlPublishCommand.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "output/html/HtmlOptions.h"
#include "output/html/HtmlPublisher.h"
#include "output/instances/HtmlOutput.h"
#include "query/AtQuery.h"

namespace {

namespace fs = std::filesystem;

BOOL BoolArgument(const VARIANT& value) {
    BOOL b = FALSE;
    if (!GetBoolArgument(&value, &b, 1, TRUE)) ThrowAutomationArgumentError(1);
    return b;
}

long PageArgument(const VARIANT& value) {
    long n = 0;
    if (!GetLongArgument(&value, &n, 1, TRUE)) ThrowAutomationArgumentError(1);
    return n;
}

}  // namespace

AutoHtmlPublisher::AutoHtmlPublisher(AutoReportDocument& document) : m_document(document) {
    m_document.AddRef();
    m_document.AddPublisher(this);
    ResetToOptions();
}

AutoHtmlPublisher::~AutoHtmlPublisher() {
    m_document.RemovePublisher(this);
    m_document.Release();
}

HtmlPublisher& AutoHtmlPublisher::Publisher() {
    // The report may have closed since: its publisher with it.
    m_document.Document();
    if (m_pPublisher == nullptr) ThrowAutomationError(IDS_AUTO_REPORT_CLOSED);
    return *m_pPublisher;
}

void AutoHtmlPublisher::ResetToOptions() {
    CZelDoc& document = m_document.Document();
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    if (pReport == nullptr) ThrowAutomationError(IDS_PUBLISH_FAILED);
    const HtmlReportInfo info = HtmlReportInfoOf(document);
    const bool bMetaTags = m_pPublisher != nullptr ? m_pPublisher->GetExportMetaTags() : PrefGetHtmlPublishOption() != 0;
    m_pPublisher = std::make_unique<HtmlPublisher>(*pReport, m_document.ReportTitle().GetString(), info);
    m_pPublisher->SetExportMetaTags(bMetaTags);
    AtQuery* pQuery = document.GetQuery();
    if (HTMLOptions* pOptions = pQuery != nullptr ? document.GetHTMLOptions() : nullptr) m_pPublisher->Reset(*pOptions, *pQuery);
}

const DispatchMap& AutoHtmlPublisher::ClassDispatchMap() {
    using C = AutoHtmlPublisher;
    static const DispatchMember kMembers[] = {
        {"ToPage", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetToPage>, &DispatchThunk<C, &C::PutToPage>},
        {"FromPage", 2, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFromPage>, &DispatchThunk<C, &C::PutFromPage>},
        {"TOCByPageNumber", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetTocByPageNumber>,
         &DispatchThunk<C, &C::PutTocByPageNumber>},
        {"TOCInFrame", 4, DispatchKind::GetPut, &DispatchThunk<C, &C::GetTocInFrame>, &DispatchThunk<C, &C::PutTocInFrame>},
        {"TOC", 5, DispatchKind::GetPut, &DispatchThunk<C, &C::GetToc>, &DispatchThunk<C, &C::PutToc>},
        {"ExportMetaTags", 6, DispatchKind::GetPut, &DispatchThunk<C, &C::GetExportMetaTags>,
         &DispatchThunk<C, &C::PutExportMetaTags>},
        {"SuppressTOCDuplicates", 7, DispatchKind::GetPut, &DispatchThunk<C, &C::GetSuppressTocDuplicates>,
         &DispatchThunk<C, &C::PutSuppressTocDuplicates>},
        {"TOCAddColumn", 8, DispatchKind::Method, &DispatchThunk<C, &C::TocAddColumn>, nullptr},
        {"Reset", 9, DispatchKind::Method, &DispatchThunk<C, &C::Reset>, nullptr},
        {"Publish", 10, DispatchKind::Method, &DispatchThunk<C, &C::Publish>, nullptr},
        {"ClearTOCColumns", 11, DispatchKind::Method, &DispatchThunk<C, &C::ClearTocColumns>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoHtmlPublisher::GetToPage(DispatchCall& call) { call.result = VARIANT::I4(Publisher().GetToPage()); }
void AutoHtmlPublisher::PutToPage(DispatchCall& call) {
    if (!Publisher().SetToPage(PageArgument(call.PutValue()))) ThrowAutomationArgumentError(1);
}
void AutoHtmlPublisher::GetFromPage(DispatchCall& call) { call.result = VARIANT::I4(Publisher().GetFromPage()); }
void AutoHtmlPublisher::PutFromPage(DispatchCall& call) {
    if (!Publisher().SetFromPage(PageArgument(call.PutValue()))) ThrowAutomationArgumentError(1);
}
void AutoHtmlPublisher::GetTocByPageNumber(DispatchCall& call) {
    call.result = VARIANT::Bool(Publisher().GetTocByPageNumber() ? TRUE : FALSE);
}
void AutoHtmlPublisher::PutTocByPageNumber(DispatchCall& call) {
    Publisher().SetTocByPageNumber(BoolArgument(call.PutValue()) != FALSE);
}
void AutoHtmlPublisher::GetTocInFrame(DispatchCall& call) {
    call.result = VARIANT::Bool(Publisher().GetTocInFrame() ? TRUE : FALSE);
}
void AutoHtmlPublisher::PutTocInFrame(DispatchCall& call) { Publisher().SetTocInFrame(BoolArgument(call.PutValue()) != FALSE); }
void AutoHtmlPublisher::GetToc(DispatchCall& call) { call.result = VARIANT::Bool(Publisher().GetToc() ? TRUE : FALSE); }
void AutoHtmlPublisher::PutToc(DispatchCall& call) { Publisher().SetToc(BoolArgument(call.PutValue()) != FALSE); }
void AutoHtmlPublisher::GetExportMetaTags(DispatchCall& call) {
    call.result = VARIANT::Bool(Publisher().GetExportMetaTags() ? TRUE : FALSE);
}
void AutoHtmlPublisher::PutExportMetaTags(DispatchCall& call) {
    Publisher().SetExportMetaTags(BoolArgument(call.PutValue()) != FALSE);
}
void AutoHtmlPublisher::GetSuppressTocDuplicates(DispatchCall& call) {
    call.result = VARIANT::Bool(Publisher().GetSuppressTocDuplicates() ? TRUE : FALSE);
}
void AutoHtmlPublisher::PutSuppressTocDuplicates(DispatchCall& call) {
    Publisher().SetSuppressTocDuplicates(BoolArgument(call.PutValue()) != FALSE);
}

void AutoHtmlPublisher::TocAddColumn(DispatchCall& call) {
    HtmlPublisher& publisher = Publisher();
    AtQuery* pQuery = m_document.Document().GetQuery();
    if (pQuery == nullptr) ThrowAutomationArgumentError(1);
    try {
        call.result = VARIANT::Bool(publisher.TocAddColumn(*pQuery, CopyArgumentShallow(call.Arg(0))) ? TRUE : FALSE);
    } catch (const HtmlArgumentError& e) {
        ThrowAutomationArgumentError(e.GetArgument());
    } catch (const std::exception&) {
        call.result = VARIANT::Bool(FALSE);
    }
}

void AutoHtmlPublisher::Reset(DispatchCall& call) {
    Publisher();
    ResetToOptions();
    call.result = VARIANT::Bool(TRUE);
}

void AutoHtmlPublisher::Publish(DispatchCall& call) {
    CString folder;
    CString baseName;
    const BOOL bFolder = GetStringArgument(&call.Arg(0), &folder, 1, FALSE);
    const BOOL bBase = GetStringArgument(&call.Arg(1), &baseName, 2, FALSE);
    if (bFolder && bBase) ThrowIfOutputFolderMissing(folder.GetString());
    if (!bFolder || !bBase || !ValidateOutputPath(fs::path(folder.GetString()), baseName.GetString()))
        ThrowAutomationArgumentError(1);
    AutomationMemberScope scope;
    HtmlPublisher& publisher = Publisher();
    m_document.DataDocument();
    if (AtQuery* pQuery = m_document.Document().GetQuery()) m_document.ApplyHostPromptAnswers(*pQuery);
    try {
        RetrieveReportRows(m_document.Document());
        publisher.Publish(fs::path(folder.GetString()), baseName.GetString());
        call.result = VARIANT::Bool(publisher.WasCancelled() ? FALSE : TRUE);
    } catch (const HtmlException&) {
        call.result = VARIANT::Bool(FALSE);
    } catch (const std::exception&) {
        call.result = VARIANT::Bool(FALSE);
    }
}

void AutoHtmlPublisher::ClearTocColumns(DispatchCall&) { Publisher().ClearTocColumns(); }
