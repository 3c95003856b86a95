// The report document's data: its report object, its links, and its
// contents stream stored and loaded whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CFile.h"
#include "InternalLink.h"
#include "ReportDocument.h"
#include "ZelTestFolder.h"
#include "layout/model/AtRepFr.h"
#include "layout/props/ZVStyle.h"

namespace {

// The length is read before Detach, which hands the buffer over and leaves the file empty. The
// buffer then belongs to this function, which copies it and releases it with free, matching
// CMemFile's own allocation.
std::vector<BYTE> Stored(CZelDoc& doc) {
    CMemFile file;
    doc.Serialize(file, TRUE);
    const UINT n = UINT(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + n);
    std::free(p);
    return bytes;
}

TEST(ReportDocumentTest, ANewDocumentIsAScreenReportOfTheCurrentBuild) {
    CZelDoc doc;
    EXPECT_EQ(doc.GetFileBuild(), 15972);
    EXPECT_TRUE(doc.GetScreenMode());
    EXPECT_FALSE(doc.IsTemplate());
    EXPECT_FALSE(doc.IsSnapshot());
    EXPECT_TRUE(doc.m_bLinksUpdatePending);
    EXPECT_EQ(doc.GetReport(), nullptr);

    // Setting replaces (and deletes) the previous report; taking leaves none.
    doc.SetReport(new AtRepFr(AtRepFr::NewReport{}));
    auto* pSecond = new AtRepFr(AtRepFr::NewReport{});
    doc.SetReport(pSecond);
    EXPECT_EQ(doc.GetReport(), pSecond);
    // TakeReport passes ownership to the caller, so the unique_ptr deletes the second report and
    // the document, now holding null, does not delete it again.
    std::unique_ptr<AtRepObj> taken(doc.TakeReport());
    EXPECT_EQ(taken.get(), pSecond);
    EXPECT_EQ(doc.GetReport(), nullptr);
}

TEST(ReportDocumentTest, LinksTakeTheDocumentsPathAsTheirBase) {
    // A link keeps a base only for a file that exists.
    zeltest::TempFolder folder("zel-reportdoc");
    // Both paths are written to disk first; with a missing file the base comparisons below would
    // fail.
    const CString sales(folder.Write("sales.rep").c_str());
    const CString moved(folder.Write("moved.rep").c_str());
    CZelDoc doc;
    doc.SetPathName(sales);
    auto* pLink = new ZelDocInternalLink;
    pLink->SetTargetPathAsIs(folder.Write("other.rep").c_str());
    EXPECT_TRUE(doc.AddLink(pLink));
    // A link already in the document is refused, as is null, so one link cannot be listed twice.
    EXPECT_FALSE(doc.AddLink(pLink));
    EXPECT_FALSE(doc.AddLink(nullptr));
    EXPECT_EQ(pLink->GetBasePath(), sales);
    // Renaming the document also updates links added earlier, not just those added afterwards.
    doc.SetPathName(moved);
    EXPECT_EQ(pLink->GetBasePath(), moved);
    EXPECT_TRUE(doc.RemoveLink(pLink));
    EXPECT_FALSE(doc.RemoveLink(pLink));
    // Removal clears the base and gives the link back to the caller, which is why the test deletes
    // it.
    EXPECT_TRUE(pLink->GetBasePath().IsEmpty());
    delete pLink;
}

TEST(ReportDocumentTest, ContentsStoreAndLoadWholeOrNotAtAll) {
    CObList styles;
    ZVStyle heading;
    heading.SetName("Heading");
    // The list holds only a pointer to the local style and does not delete it, so the style must
    // outlive the list's use.
    styles.AddTail(&heading);

    CZelDoc written;
    written.SetReport(new AtRepFr(AtRepFr::NewReport{}));
    auto* pLink = new ZelDocInternalLink;
    pLink->SetTargetPathAsIs("/reports/other.rep");
    written.AddLink(pLink);
    // The first callback supplies the styles to store and the second receives each style loaded.
    // Each document here gets only the one its direction needs, with null for the other.
    written.SetStyleServices([&]() -> const CObList& { return styles; }, nullptr);
    std::vector<BYTE> bytes = Stored(written);

    zeltest::TempFolder folder("zel-reportdoc");
    const CString path(folder.Write("read.rep").c_str());
    CZelDoc read;
    // The path is set before loading so that the loaded link can take it as its base, as checked
    // below.
    read.SetPathName(path);
    std::vector<CString> offered;
    read.SetStyleServices(nullptr, [&](const ZVStyle& style) { offered.push_back(style.GetName()); });
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        read.Serialize(file, FALSE);
    }
    ASSERT_NE(dynamic_cast<AtRepFr*>(read.GetReport()), nullptr);
    ASSERT_EQ(read.GetLinks().GetCount(), 1);
    EXPECT_EQ(static_cast<ZelDocInternalLink*>(read.GetLinks().GetHead())->GetBasePath(),
              path);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], CString("Heading"));

    // Cut contents are refused and the document keeps what it had.
    AtRepObj* pBefore = read.GetReport();
    // Half of the stored bytes remain, so the load starts on valid data and runs out partway. The
    // same document is reused because it already holds a report and one link that a partial load
    // could disturb.
    bytes.resize(bytes.size() / 2);
    CMemFile cut(bytes.data(), UINT(bytes.size()));
    EXPECT_ANY_THROW(read.Serialize(cut, FALSE));
    // The same pointer shows that the old report was neither replaced nor reloaded; a link count
    // still at 1 shows that none was dropped or added.
    EXPECT_EQ(read.GetReport(), pBefore);
    EXPECT_EQ(read.GetLinks().GetCount(), 1);
}

}  // namespace
