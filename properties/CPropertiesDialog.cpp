#include "CPropertiesDialog.h"

#include "CDocSummaryInfo.h"
#include "CSummaryInfo.h"

#include <cstdlib>
#include <iterator>

namespace DocumentPropertiesText {
namespace {

constexpr PropertiesPageRow kSummaryRows[] = {
    {"Application:", 133}, {"Title:", 110},    {"Subject:", 111},  {"Author:", 112},
    {"Manager:", 113},     {"Company:", 114},  {"", 0},            {"Category:", 115},
    {"Keywords:", 116},    {"Comments:", 117}, {"Template:", 118}, {"Save Preview Picture", 119},
};

constexpr PropertiesPageRow kStatisticsRows[] = {
    {"Created:", 120},        {"Modified:", 121},         {"Accessed:", 122},
    {"Printed:", 123},        {"", 0},                    {"Last Saved By:", 124},
    {"Revision number:", 125}, {"Total Editing Time:", 126}, {"", 0},
    {"# Pages:", 130},        {"# Words:", 131},          {"# Chars:", 132},
    {"Security Level:", 134},
};

constexpr PropertiesPageLayout kSummary{"Summary", 215, 234, kSummaryRows, std::size(kSummaryRows)};
constexpr PropertiesPageLayout kStatistics{"Statistics", 219, 210, kStatisticsRows, std::size(kStatisticsRows)};

}  // namespace

const PropertiesPageLayout& SummaryPage() { return kSummary; }
const PropertiesPageLayout& StatisticsPage() { return kStatistics; }

}  // namespace DocumentPropertiesText

void CPropertiesDialog::FillPages(CSummaryInfo* pSummary, CDocSummaryInfo* pDocSummary, SummaryPageValues& summary,
                                  StatisticsPageValues& statistics) {
    summary = SummaryPageValues();
    statistics = StatisticsPageValues();
    if (pSummary != nullptr) {
        summary.application = pSummary->GetAppname();
        summary.title = pSummary->GetTitle();
        summary.subject = pSummary->GetSubject();
        summary.author = pSummary->GetAuthor();
        summary.keywords = pSummary->GetKeywords();
        summary.comments = pSummary->GetComments();
        summary.templateName = pSummary->GetTemplate();
        void* pThumbnail = pSummary->GetThumbnail();
        summary.bSavePreview = pThumbnail != nullptr;
        std::free(pThumbnail);

        statistics.created = pSummary->GetCreateDate();
        statistics.modified = pSummary->GetLastSaveDate();
        statistics.accessed = statistics.modified;
        statistics.printed = pSummary->GetLastPrintDate();
        statistics.lastAuthor = pSummary->GetLastAuthor();
        statistics.revision = pSummary->GetRevNum();
        statistics.editTime.Format("%lu Minutes", static_cast<unsigned long>(pSummary->GetEditTime()));
        statistics.nPages = pSummary->GetNumPages();
        statistics.nWords = pSummary->GetNumWords();
        statistics.nChars = pSummary->GetNumChars();
        statistics.nSecurity = pSummary->GetSecurity();
    }
    if (pDocSummary != nullptr) {
        summary.manager = pDocSummary->GetManager();
        summary.company = pDocSummary->GetCompany();
        summary.category = pDocSummary->GetCategory();
    }
}

void CPropertiesDialog::ApplySummaryPage(const SummaryPageValues& summary, CSummaryInfo* pSummary,
                                         CDocSummaryInfo* pDocSummary) {
    if (pSummary != nullptr) {
        pSummary->SetTitle(summary.title);
        pSummary->SetSubject(summary.subject);
        pSummary->SetAuthor(summary.author);
        pSummary->SetKeywords(summary.keywords);
        pSummary->SetComments(summary.comments);
        pSummary->SetTemplate(summary.templateName);
    }
    if (pDocSummary != nullptr) {
        pDocSummary->SetManager(summary.manager);
        pDocSummary->SetCompany(summary.company);
        pDocSummary->SetCategory(summary.category);
    }
}

BOOL CPropertiesDialog::ShowSummaryInfo(CSummaryInfo* pSummary, CDocSummaryInfo* pDocSummary,
                                        IDocumentPropertiesSheet& sheet) {
    SummaryPageValues summary;
    StatisticsPageValues statistics;
    FillPages(pSummary, pDocSummary, summary, statistics);
    if (!sheet.Run(summary, statistics)) return FALSE;
    ApplySummaryPage(summary, pSummary, pDocSummary);
    return TRUE;
}
