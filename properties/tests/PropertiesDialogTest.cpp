/*
 * Checks how CPropertiesDialog::ShowSummaryInfo carries values from the two summary objects to the
 * sheet's pages and back, with a scripted sheet standing in for a window. The sheet first records
 * the pages it is handed, then edits the Summary page and returns the chosen ending. What was
 * shown can therefore be compared apart from what came back into the summaries. Either summary
 * pointer may be null, and the tests cover that too.
 */
#include "CDocSummaryInfo.h"
#include "CPropertiesDialog.h"
#include "CSummaryInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A sheet that records what it was shown and edits the Summary page as told.
class ScriptedSheet : public IDocumentPropertiesSheet {
public:
    ScriptedSheet(BOOL bOk, std::function<void(SummaryPageValues&)> edit) : m_bOk(bOk), m_edit(std::move(edit)) {}
    BOOL Run(SummaryPageValues& summary, const StatisticsPageValues& statistics) override {
        // The copies are taken before m_edit runs, because it changes summary in place and the
        // record would otherwise hold the edited texts.
        shownSummary = summary;
        shownStatistics = statistics;
        ++nRuns;
        // An empty function edits nothing. The edits are made even when the sheet is to return
        // FALSE, which lets a test show that they are then dropped.
        if (m_edit) m_edit(summary);
        return m_bOk;
    }
    SummaryPageValues shownSummary;
    StatisticsPageValues shownStatistics;
    int nRuns = 0;

private:
    BOOL m_bOk;
    std::function<void(SummaryPageValues&)> m_edit;
};

// Gives ten texts values that differ from those in Summaries, so a field that was not copied back,
// or was copied to the wrong place, stands out. Nine of them are expected in the summaries after
// OK.
void EditEverything(SummaryPageValues& page) {
    page.title = "New title";
    page.subject = "New subject";
    page.author = "New author";
    page.manager = "New manager";
    page.company = "New company";
    page.category = "New category";
    page.keywords = "New keywords";
    page.comments = "line one\nline two";
    page.templateName = "New template";
    page.application = "edited application";  // shown only
}

// Two summaries with known contents. The numbers 3, 40, 400 and 2 all differ, so a mix-up between
// two statistics fields would show.
struct Summaries {
    Summaries() {
        summary.SetTitle("Sales");
        summary.SetSubject("Quarterly");
        summary.SetAuthor("Ann");
        summary.SetKeywords("k");
        summary.SetComments("c");
        summary.SetTemplate("t");
        summary.SetAppname("Zelvorant");
        summary.SetLastAuthor("Bob");
        summary.SetNumPages(3);
        summary.SetNumWords(40);
        summary.SetNumChars(400);
        summary.SetSecurity(2);
        doc.SetManager("Mia");
        doc.SetCompany("Acme");
        doc.SetCategory("Finance");
    }
    CSummaryInfo summary;
    CDocSummaryInfo doc;
};

}  // namespace

TEST(DocumentPropertiesSheet, OkWritesTheEditedTextsBackAndAnyOtherEndingChangesNothing) {
    // Each ending starts from fresh summaries, because the run with TRUE changes them.
    for (BOOL bOk : {TRUE, FALSE}) {
        Summaries s;
        ScriptedSheet sheet(bOk, EditEverything);
        // The sheet's own ending is also the return value of the call.
        EXPECT_EQ(CPropertiesDialog::ShowSummaryInfo(&s.summary, &s.doc, sheet), bOk);
        EXPECT_EQ(sheet.nRuns, 1);
        EXPECT_STREQ(sheet.shownSummary.title, "Sales");
        EXPECT_STREQ(sheet.shownSummary.manager, "Mia");
        EXPECT_STREQ(sheet.shownSummary.application, "Zelvorant");
        EXPECT_STREQ(sheet.shownStatistics.lastAuthor, "Bob");
        EXPECT_EQ(sheet.shownStatistics.nPages, 3u);
        EXPECT_EQ(sheet.shownStatistics.nWords, 40u);
        EXPECT_EQ(sheet.shownStatistics.nChars, 400u);
        EXPECT_EQ(sheet.shownStatistics.nSecurity, 2u);
        if (bOk) {
            EXPECT_STREQ(s.summary.GetTitle(), "New title");
            EXPECT_STREQ(s.summary.GetSubject(), "New subject");
            EXPECT_STREQ(s.summary.GetAuthor(), "New author");
            EXPECT_STREQ(s.summary.GetKeywords(), "New keywords");
            // The line break has to come back as the single \n that the sheet put in.
            EXPECT_STREQ(s.summary.GetComments(), "line one\nline two");
            EXPECT_STREQ(s.summary.GetTemplate(), "New template");
            EXPECT_STREQ(s.doc.GetManager(), "New manager");
            EXPECT_STREQ(s.doc.GetCompany(), "New company");
            EXPECT_STREQ(s.doc.GetCategory(), "New category");
        } else {
            // One field from each summary stands for the rest.
            EXPECT_STREQ(s.summary.GetTitle(), "Sales");
            EXPECT_STREQ(s.doc.GetCategory(), "Finance");
        }
        // The application name is only shown.
        EXPECT_STREQ(s.summary.GetAppname(), "Zelvorant");
    }
}

TEST(DocumentPropertiesSheet, WithoutSummariesThePagesAreEmptyAndOkChangesNothing) {
    // The sheet edits the page although no object can take the texts, so the write-back has to
    // pass over both null pointers and still report TRUE.
    ScriptedSheet sheet(TRUE, EditEverything);
    EXPECT_TRUE(CPropertiesDialog::ShowSummaryInfo(nullptr, nullptr, sheet));
    EXPECT_TRUE(sheet.shownSummary.title.IsEmpty());
    EXPECT_TRUE(sheet.shownSummary.company.IsEmpty());
    EXPECT_FALSE(sheet.shownSummary.bSavePreview);
    EXPECT_TRUE(sheet.shownStatistics.editTime.IsEmpty());
    EXPECT_EQ(sheet.shownStatistics.nPages, 0u);

    // Only the summary given takes the edits.
    CDocSummaryInfo doc;
    doc.SetCompany("Acme");
    ScriptedSheet docOnly(TRUE, EditEverything);
    EXPECT_TRUE(CPropertiesDialog::ShowSummaryInfo(nullptr, &doc, docOnly));
    EXPECT_STREQ(docOnly.shownSummary.company, "Acme");
    // The title belongs to the summary that was not given, so it stays empty beside a company that
    // is filled in.
    EXPECT_TRUE(docOnly.shownSummary.title.IsEmpty());
    EXPECT_STREQ(doc.GetCompany(), "New company");
}

TEST(DocumentPropertiesSheet, ANewSummaryShowsNoDatesAndThePreviewBoxFollowsTheThumbnail) {
    CSummaryInfo summary;
    // The box is checked only after the page was recorded, and the sheet ends with FALSE. The
    // expectation below therefore sees the unchecked box as first shown, and the second sheet can
    // only show it checked because of the thumbnail.
    ScriptedSheet sheet(FALSE, [](SummaryPageValues& page) { page.bSavePreview = TRUE; });
    CPropertiesDialog::ShowSummaryInfo(&summary, nullptr, sheet);
    const StatisticsPageValues& stats = sheet.shownStatistics;
    EXPECT_TRUE(stats.created.IsEmpty());
    EXPECT_TRUE(stats.modified.IsEmpty());
    EXPECT_TRUE(stats.accessed.IsEmpty());
    EXPECT_TRUE(stats.printed.IsEmpty());
    // Unlike the dates, which stay blank, an unset edit time and revision are shown as zero.
    EXPECT_STREQ(stats.editTime, "0 Minutes");
    EXPECT_STREQ(stats.revision, "0");
    EXPECT_FALSE(sheet.shownSummary.bSavePreview);

    // A 2 by 2 bitmap of 24 bits per pixel: the box is checked.
    std::vector<std::uint8_t> dib(40 + 16);
    // The first three fields of the 40-byte bitmap header: its size, the width and the height. A
    // row of two pixels takes 6 bytes, padded to 8, so two rows fill the 16 bytes after the
    // header.
    const std::uint32_t header[] = {40, 2, 2};
    std::memcpy(dib.data(), header, sizeof header);
    // Planes and bits per pixel are 16-bit fields, so they follow the three 32-bit ones at offset
    // 12. The rest stays zero, which means an uncompressed bitmap.
    const std::uint16_t planesAndBits[] = {1, 24};
    std::memcpy(dib.data() + 12, planesAndBits, sizeof planesAndBits);
    ASSERT_TRUE(summary.SetThumbnail(dib.data()));
    summary.RecordSaveDate();
    ScriptedSheet second(FALSE, nullptr);
    CPropertiesDialog::ShowSummaryInfo(&summary, nullptr, second);
    EXPECT_TRUE(second.shownSummary.bSavePreview);
    EXPECT_FALSE(second.shownStatistics.modified.IsEmpty());
    // No access date was set in this test; the accessed text matches the save date just recorded.
    EXPECT_STREQ(second.shownStatistics.accessed, second.shownStatistics.modified);
}
