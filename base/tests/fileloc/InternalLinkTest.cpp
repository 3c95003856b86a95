// Internal links: relative paths, resolving after moves (POSIX folders and
// drive letters mapped to folders), the archive and raw stream forms, and
// registration with a report document.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ArchiveMode.h"
#include "CFile.h"
#include "FileLocTestSupport.h"
#include "InternalLink.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

namespace {

using zeltest::Bytes;

// The tree is new for each test, so the tests can move and delete folders freely. The tests of the
// stored forms further down use no fixture and make a tree of their own where they need one.
class InternalLinkTest : public ::testing::Test {
protected:
    TempTree tree;
};

TEST_F(InternalLinkTest, RelativePathFollowsTheDrives) {
    // The drives must be mapped and the files made before the links are built, because the
    // constructor takes a target only when it exists at that moment.
    EnvScope c("ZEL_DRIVE_C", tree.MakeFolder("c"));
    EnvScope d("ZEL_DRIVE_D", tree.MakeFolder("d"));
    tree.MakeFile("c/r/a.rep");
    tree.MakeFile("c/a.rep");
    tree.MakeFile("c/c/x.cat");
    tree.MakeFile("c/r/sub/x.cat");
    tree.MakeFile("d/x.cat");
    // Each row holds base, target and expected relative path. The way is counted from the folder
    // of the base: from "C:\r\" to "C:\c\" it is "..\c\". Between two drives there is no such way,
    // and the full target path is kept instead; the same happens when target and base are one
    // file.
    const char* cases[][3] = {
        {"C:\\r\\a.rep", "C:\\c\\x.cat", "..\\c\\x.cat"},
        {"C:\\r\\a.rep", "C:\\r\\sub\\x.cat", ".\\sub\\x.cat"},
        {"C:\\a.rep", "D:\\x.cat", "D:\\x.cat"},
        {"C:\\r\\a.rep", "C:\\r\\a.rep", "C:\\r\\a.rep"},
        {"C:\\r\\a.rep", "C:\\missing.cat", ""},  // a target that does not exist is not taken
    };
    for (const auto& k : cases) {
        InternalLink link(k[0], k[1]);
        EXPECT_EQ(link.GetBasePath(), CString(k[0]));
        EXPECT_EQ(link.GetRelativePath(), CString(k[2])) << k[0] << " -> " << k[1];
    }
    const std::string base = tree.MakeFile("p/r/a.rep");
    const std::string target = tree.MakeFile("p/c/x.cat");
    // With POSIX paths the relative path is built with "/" and so can be applied to a moved base
    // in the same form.
    EXPECT_EQ(InternalLink(base.c_str(), target.c_str()).GetRelativePath(), CString("../c/x.cat"));
}

TEST_F(InternalLinkTest, EmptyAndClear) {
    EXPECT_TRUE(InternalLink().IsEmpty());
    // A link counts as filled only when it has a base and at least one of target and relative
    // path. A base alone is empty, and so are target and relative path without a base to start
    // from. The constructor with three texts takes them as given, without looking for them on
    // disk.
    EXPECT_TRUE(InternalLink("b", "", "").IsEmpty());
    EXPECT_TRUE(InternalLink("", "t", "r").IsEmpty());
    EXPECT_FALSE(InternalLink("b", "t", "").IsEmpty());
    EXPECT_FALSE(InternalLink("b", "", "r").IsEmpty());
    InternalLink link("b", "t", "r");
    link.Clear();
    EXPECT_TRUE(link.GetBasePath().IsEmpty() && link.GetTargetPath().IsEmpty() && link.GetRelativePath().IsEmpty());
    // A base that does not exist is not kept.
    link.SetBasePath(tree.Path("no/such.rep").c_str());
    EXPECT_TRUE(link.GetBasePath().IsEmpty());
}

TEST_F(InternalLinkTest, ExistingTargetResolvesToItself) {
    const std::string base = tree.MakeFile("r/a.rep");
    const std::string target = tree.MakeFile("c/x.cat");
    InternalLink link(base.c_str(), target.c_str());
    CString out;
    // The second argument allows a question to the user, the third is a number passed on to the
    // dialog for the picklist types, and the last one is the link type that chooses question and
    // dialog.
    EXPECT_TRUE(link.Resolve(out, FALSE, 0, ZEL_LINK_REPORT_CATALOG));
    EXPECT_EQ(out, CString(target));
    EXPECT_EQ(link.GetRelativePath(), CString("../c/x.cat"));
}

TEST_F(InternalLinkTest, CopiedTogetherResolvesThroughTheRelativePath) {
    const std::string base = tree.MakeFile("old/r/a.rep");
    const std::string target = tree.MakeFile("old/c/x.cat");
    // The link is built while both files exist; this is what gives it the relative path that the
    // rest of the test relies on.
    InternalLink link(base.c_str(), target.c_str());
    tree.Rename("old", "new");
    link.SetBasePath(tree.Path("new/r/a.rep").c_str());
    // The base is new but the target still names the old folder, which is gone. The relative path
    // is therefore kept as it was; worked out afresh it would lead back to "../../old/c/x.cat" and
    // the move could not be followed.
    EXPECT_EQ(link.GetRelativePath(), CString("../c/x.cat"));

    const std::string cwd = CurrentFolder();
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);
    CString out;
    EXPECT_TRUE(link.Resolve(out, TRUE, 0, ZEL_LINK_REPORT_CATALOG));
    // The folder new/r and "../c/x.cat" give new/c/x.cat. Unlike the result of LocateFile, the
    // path comes back with the ".." worked out.
    EXPECT_EQ(out, CString(tree.Path("new/c/x.cat")));
    EXPECT_EQ(link.GetTargetPath(), out);
    EXPECT_EQ(CurrentFolder(), cwd);  // the working folder is never changed
    // Asking was allowed in this call, so the empty list shows that the relative path is tried
    // before the user is bothered.
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(InternalLinkTest, RenamedDriveResolvesThroughTheRelativePath) {
    tree.MakeFile("c/r/a.rep");
    tree.MakeFile("c/c/x.cat");
    InternalLink link;
    {
        // The mapping ends with this block, so that C: can be given another folder below. The link
        // itself keeps only the texts of its paths.
        EnvScope c("ZEL_DRIVE_C", tree.Path("c"));
        link.SetBasePath("C:\\r\\a.rep");
        // The base is set first, since the relative path starts from it and is expected as soon as
        // the target has been taken.
        EXPECT_TRUE(link.SetTargetPath("C:\\c\\x.cat"));
        EXPECT_EQ(link.GetRelativePath(), CString("..\\c\\x.cat"));
    }
    // The share now appears as drive E:, and C: holds nothing.
    tree.Rename("c", "e");
    EnvScope c("ZEL_DRIVE_C", tree.MakeFolder("empty"));
    EnvScope e("ZEL_DRIVE_E", tree.Path("e"));
    link.SetBasePath("E:\\r\\a.rep");
    CString out;
    EXPECT_TRUE(link.Resolve(out, FALSE, 0, ZEL_LINK_REPORT_CATALOG));
    // "E:\r\" and "..\c\x.cat" give this path. The drive comes from the new base alone, because
    // the relative path carries none.
    EXPECT_EQ(out, CString("E:\\c\\x.cat"));
    EXPECT_EQ(link.GetTargetPath(), CString("E:\\c\\x.cat"));
}

TEST_F(InternalLinkTest, TargetNextToTheActiveReportIsFoundByItsSearch) {
    const std::string base = tree.MakeFile("old/r/a.rep");
    const std::string target = tree.MakeFile("old/c/x.cat");
    InternalLink link(base.c_str(), target.c_str());
    tree.Rename("old/r", "new/r");
    // The target now lies beside the report instead of in the folder c, so the old path fails and
    // so does "../c/x.cat", from the old base as well as from the new one. Only a search that
    // knows the report's present folder can find it.
    tree.Rename("old/c/x.cat", "new/r/x.cat");
    std::filesystem::remove_all(tree.Path("old"));

    CString out;
    EXPECT_FALSE(link.Resolve(out, FALSE, 0, ZEL_LINK_REPORT_CATALOG));  // no active report

    TestDocument document(tree.Path("new/r/a.rep"));
    document.location.Set(CString(base), CString(document.path));
    // Locate has to run after Set and before the link is resolved: it fills the folders from which
    // the report's search works.
    document.location.Locate();
    ScriptedServices services;
    services.pActive = &document;
    ZelDocumentServicesScope scope(&services);
    EXPECT_TRUE(link.Resolve(out, FALSE, 0, ZEL_LINK_REPORT_CATALOG));
    EXPECT_EQ(out, CString(tree.Path("new/r/x.cat")));
    EXPECT_EQ(link.GetTargetPath(), CString(target));  // a search result does not become the target
}

// A link of a report document searches from that document, whichever
// report is active (the active one knows nothing of the link's files).
TEST_F(InternalLinkTest, ADocumentsLinkSearchesFromItsOwnDocumentWhicheverIsActive) {
    const std::string base = tree.MakeFile("old/r/a.rep");
    const std::string target = tree.MakeFile("old/c/x.cat");
    TestDocument own(base);
    // Built with a document, the link takes its base from that document's path and registers with
    // it, so no base has to be passed.
    ZelDocInternalLink link(&own, target.c_str());
    ASSERT_EQ(link.GetLinkDocument(), &own);
    tree.Rename("old/r", "new/r");
    tree.Rename("old/c/x.cat", "new/r/x.cat");
    std::filesystem::remove_all(tree.Path("old"));
    // The path is changed directly, without a call of UpdateInternalLinks. Even a renewed base
    // would not help here, as new/r and "../c/x.cat" lead to a file that does not exist; the hit
    // has to come from the search of this document's location.
    own.path = tree.Path("new/r/a.rep");
    own.location.Set(CString(base), CString(own.path));
    own.location.Locate();

    // This document has no location set and lies in another folder, so a search that started from
    // it could not reach new/r.
    TestDocument active(tree.MakeFile("other/b.rep"));
    ScriptedServices services;
    services.pActive = &active;
    ZelDocumentServicesScope scope(&services);
    CString out;
    EXPECT_TRUE(link.Resolve(out, FALSE, 0, ZEL_LINK_PICKLIST_FILE));
    EXPECT_EQ(out, CString(tree.Path("new/r/x.cat")));
}

struct AskCase {
    UINT linkType;
    UINT question;
    ZelDocumentFileRequest::Kind dialog;
    UINT title;
    // The number expected in the dialog request. Where it is 4711, the caller's own number from
    // Resolve has to arrive unchanged.
    UINT custom;
    BOOL marksModified;
};

TEST_F(InternalLinkTest, AsksAndTakesTheChosenFile) {
    // The two picklist types pass on the caller's number, have no title and mark the report as
    // modified when a file is chosen. The two catalog types replace the number with a text of
    // their own, have a title and leave the modified flag alone.
    const AskCase cases[] = {
        {ZEL_LINK_PICKLIST_FILE, IDS_ASK_PICKLIST_FILE, ZelDocumentFileRequest::fileDialog, 0, 4711, TRUE},
        {ZEL_LINK_PICKLIST_REPORT, IDS_ASK_PICKLIST_REPORT, ZelDocumentFileRequest::openReportDialog, 0, 4711,
         TRUE},
        {ZEL_LINK_REPORT_CATALOG, IDS_ASK_CATALOG, ZelDocumentFileRequest::fileDialog, IDS_CATALOG_EXTENSION,
         IDS_LOCATE_CATALOG_TEXT, FALSE},
        {ZEL_LINK_MASTER_CATALOG_DEFAULT, IDS_ASK_CATALOG, ZelDocumentFileRequest::fileDialog,
         IDS_CATALOG_EXTENSION, IDS_LOCATE_CATALOG_TEXT, FALSE},
    };
    const std::string base = tree.MakeFile("r/a.rep");
    const std::string chosen = tree.MakeFile("picked/x.dat");
    for (const AskCase& c : cases) {
        // The file is made again in each pass because the link accepts only an existing target. It
        // is removed right after the link is built, so that Resolve finds nothing and comes to the
        // question.
        const std::string gone = tree.MakeFile("c/x.dat");
        InternalLink link(base.c_str(), gone.c_str());
        std::filesystem::remove(gone);
        TestDocument document(base);
        ScriptedServices services;
        services.pActive = &document;
        services.chosen = chosen;
        ZelDocumentServicesScope scope(&services);
        ZelRecordingPresenter presenter;
        ZelScopedMessagePresenter presenterScope(&presenter);

        CString out;
        EXPECT_FALSE(link.Resolve(out, FALSE, 4711, c.linkType));
        EXPECT_TRUE(presenter.Boxes().empty());
        EXPECT_TRUE(services.requests.empty());

        // "No" shows the box but opens no dialog, so the request checked further down can only
        // come from the call answered with "Yes".
        presenter.Answer(IDNO);
        EXPECT_FALSE(link.Resolve(out, TRUE, 4711, c.linkType));
        EXPECT_TRUE(services.requests.empty());

        presenter.Answer(IDYES);
        EXPECT_TRUE(link.Resolve(out, TRUE, 4711, c.linkType)) << c.linkType;
        EXPECT_EQ(out, CString(chosen));
        EXPECT_EQ(link.GetTargetPath(), CString(chosen));
        // The chosen file becomes the target for good, and the relative path is worked out again
        // from the base: from r to picked it is "../picked/".
        EXPECT_EQ(link.GetRelativePath(), CString("../picked/x.dat"));
        // Two boxes in all: one for "No" and one for "Yes". The first call, which was not allowed
        // to ask, adds none.
        ASSERT_EQ(presenter.Boxes().size(), 2u);
        EXPECT_EQ(presenter.Boxes()[1].text, ZelInsertTexts(ZelGetString(c.question), gone.c_str())) << c.linkType;
        ASSERT_EQ(services.requests.size(), 1u);
        EXPECT_EQ(services.requests[0].kind, c.dialog);
        EXPECT_EQ(services.requests[0].nTitleId, c.title);
        EXPECT_EQ(services.requests[0].nCustomId, c.custom);
        EXPECT_EQ(document.modified, c.marksModified) << c.linkType;
    }
}

TEST_F(InternalLinkTest, ReportLinkDialogStartsInTheTargetFolder) {
    const std::string base = tree.MakeFile("r/a.rep");
    const std::string gone = tree.MakeFile("reports/t.zmr");
    InternalLink link(base.c_str(), gone.c_str());
    std::filesystem::remove(gone);
    ScriptedServices services;
    ZelDocumentServicesScope scope(&services);
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);
    presenter.Answer(IDYES);
    CString out;
    // The services have no chosen file, which stands for a cancelled dialog. The request is
    // recorded all the same and can be checked.
    EXPECT_FALSE(link.Resolve(out, TRUE, 0, ZEL_LINK_PICKLIST_REPORT));  // cancelled
    ASSERT_EQ(services.requests.size(), 1u);
    // The folder of the missing target is passed without a separator at its end, unlike the start
    // folder that LocateFile gives to its dialog.
    EXPECT_EQ(services.requests[0].initialFolder, CString(tree.Path("reports")));
    // The filter follows the extension of the missing target, so the dialog offers files of the
    // same kind.
    EXPECT_EQ(services.requests[0].filter, CString("(*.zmr)|*.zmr||"));
}

// ---- stored forms ----------------------------------------------------------

// Object round trips through an archive over a memory file (shared helpers).
using zeltest::LoadObject;
using zeltest::StoreObject;

TEST(InternalLinkArchiveTest, RoundTripsItsThreePaths) {
    InternalLink link("C:\\r\\a.rep", "C:\\c\\x.cat", "..\\c\\x.cat");
    const Bytes bytes = StoreObject(&link);
    // Class record, then three framework strings (byte length + bytes).
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("InternalLink"), std::string::npos);
    // Each of the three texts is 10 characters long, hence the length byte 0x0a before each. That
    // byte stands in a literal of its own because a hex escape takes in every hex digit that
    // follows, and the "C" of "C:" is one.
    EXPECT_NE(text.find(std::string("\x0a") + "C:\\r\\a.rep" + "\x0a" + "C:\\c\\x.cat" + "\x0a" + "..\\c\\x.cat"),
              std::string::npos);
    InternalLink* pRead = LoadObject<InternalLink>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsKindOf(RUNTIME_CLASS(ZelObject)));
    EXPECT_EQ(pRead->GetBasePath(), link.GetBasePath());
    EXPECT_EQ(pRead->GetTargetPath(), link.GetTargetPath());
    EXPECT_EQ(pRead->GetRelativePath(), link.GetRelativePath());
    // The loaded object belongs to the test, and this gives it up; its paths have to be compared
    // before.
    pRead->Release();
}

TEST(InternalLinkArchiveTest, DocumentLinkKeepsItsDocumentOnlyInMemoryCopies) {
    TempTree tree;
    TestDocument document(tree.MakeFile("r/a.rep"));
    ZelDocInternalLink link(&document, tree.MakeFile("c/x.cat").c_str());
    ASSERT_EQ(link.GetBasePath(), CString(document.path));

    const Bytes fileForm = StoreObject(&link);
    std::unique_ptr<ZelDocInternalLink> fromFile(LoadObject<ZelDocInternalLink>(fileForm));
    ASSERT_NE(fromFile, nullptr);
    // In the file form the link comes back without a document, so it is not registered anywhere
    // and the count below stays at one.
    EXPECT_EQ(fromFile->GetDocument(), nullptr);
    EXPECT_EQ(fromFile->GetTargetPath(), link.GetTargetPath());
    EXPECT_EQ(document.GetInternalLinks().size(), 1u);

    for (int mode : {ZEL_ARCHIVE_COPY_SHARED_REFS, ZEL_ARCHIVE_DEEP_COPY, ZEL_ARCHIVE_CATALOG_VALUE_COPY,
                     ZEL_ARCHIVE_SQL_EXPR_COPY}) {
        // Both the store and the load have to happen inside the scope, because the mode decides
        // how the bytes are written and how they are read.
        ArchiveModeScope scope(mode);
        const Bytes copyForm = StoreObject(&link);
        EXPECT_GT(copyForm.size(), fileForm.size()) << mode;
        std::unique_ptr<ZelDocInternalLink> copy(LoadObject<ZelDocInternalLink>(copyForm));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetDocument(), &document) << mode;
        // The original and this pass's copy. The copy is destroyed at the end of the pass, so the
        // count does not grow from mode to mode.
        EXPECT_EQ(document.GetInternalLinks().size(), 2u);
        EXPECT_EQ(copy->GetBasePath(), CString(document.path));
    }
    {
        ArchiveModeScope scope(ZEL_ARCHIVE_TRANSFER);
        // The transfer mode is not one of the copies in memory: its size equals that of the file
        // form, so the document is left out here too.
        EXPECT_EQ(StoreObject(&link).size(), fileForm.size());
    }
    EXPECT_EQ(document.GetInternalLinks().size(), 1u);  // the copies unregistered when destroyed
}

TEST(InternalLinkRawTest, RoundTripsAndRefusesDamage) {
    InternalLink link("C:\\r\\a.rep", "", "..\\c\\x.cat");
    CMemFile file;
    ASSERT_TRUE(link.WriteRaw(&file));
    const Bytes bytes(file.GetData(), file.GetData() + file.GetLength());
    // Each text has a 2-byte length before it, the empty one included: 2 + 10, 2 + 0 and 2 + 10
    // make 26 bytes. The length is stored with the low byte first, so 10 becomes the bytes 10 and
    // 0.
    EXPECT_EQ(bytes.size(), 2u + 10 + 2 + 0 + 2 + 10);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 0);

    struct RawCase {
        const char* label;
        Bytes bytes;
        BOOL ok;
    };
    // Six zero bytes are three lengths of zero, a valid link without paths. 0xFF 0xFF reads as -1
    // in a signed 16-bit length. The next row promises five characters and has two. Three zero
    // bytes hold one whole length and half of the second.
    const RawCase cases[] = {
        {"as written", bytes, TRUE},
        {"all empty", Bytes{0, 0, 0, 0, 0, 0}, TRUE},
        {"negative length", Bytes{0xFF, 0xFF, 0, 0, 0, 0}, FALSE},
        {"text cut short", Bytes{5, 0, 'a', 'b'}, FALSE},
        {"length cut short", Bytes{0, 0, 0}, FALSE},
        {"nothing", Bytes{}, FALSE},
    };
    for (const RawCase& c : cases) {
        CMemFile in;
        if (!c.bytes.empty()) in.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        // Writing leaves the position at the end of the memory file; without the step back, every
        // row would look like one with no data.
        in.SeekToBegin();
        // The paths start with other texts, so that the empty target of the first row shows that
        // reading replaces the old value.
        InternalLink read("x", "y", "z");
        EXPECT_EQ(read.ReadRaw(&in), c.ok) << c.label;
        // More than six bytes selects the row with real paths; the row of six zeros also succeeds
        // but has nothing to compare with the link.
        if (c.ok && c.bytes.size() > 6) {
            EXPECT_EQ(read.GetBasePath(), link.GetBasePath());
            EXPECT_EQ(read.GetTargetPath(), CString(""));
            EXPECT_EQ(read.GetRelativePath(), link.GetRelativePath());
        }
    }
    // A text a 16-bit length cannot say is refused rather than cut.
    InternalLink huge(std::string(40000, 'a').c_str(), "t", "r");
    CMemFile out;
    // The signed length goes up to 32767, and the base has 40000 characters.
    EXPECT_FALSE(huge.WriteRaw(&out));
}

TEST(ZelDocInternalLinkTest, FollowsItsDocument) {
    TempTree tree;
    const std::string target = tree.MakeFile("c/x.cat");
    // Held by pointer so that the document can be destroyed before the link at the end of the
    // test.
    auto document = std::make_unique<TestDocument>(tree.MakeFile("r/a.rep"));
    ZelDocInternalLink link(document.get(), target.c_str());
    EXPECT_EQ(link.GetBasePath(), CString(document->path));
    EXPECT_EQ(link.GetRelativePath(), CString("../c/x.cat"));
    // The constructor has already registered the link. A second time is refused, so that the
    // document does not list it twice, and a null pointer is refused as well.
    EXPECT_FALSE(document->RegisterInternalLink(&link));  // already registered
    EXPECT_FALSE(document->RegisterInternalLink(nullptr));

    // Saved under another name: the document updates its links.
    document->path = tree.MakeFile("s/b.rep");
    // The new path has to be in place before this call, as the links take their base from what the
    // document then reports.
    document->UpdateInternalLinks();
    EXPECT_EQ(link.GetBasePath(), CString(document->path));

    TestDocument other(tree.MakeFile("t/c.rep"));
    link.SetDocument(&other, TRUE);
    // A change of document takes the link off the old list, puts it on the new one and renews the
    // base in one call, so a link is on one list at most.
    EXPECT_TRUE(document->GetInternalLinks().empty());
    EXPECT_EQ(other.GetInternalLinks().size(), 1u);
    EXPECT_EQ(link.GetBasePath(), CString(other.path));
    link.SetDocument(nullptr, TRUE);
    EXPECT_TRUE(other.GetInternalLinks().empty());
    // Without a document the link has no base either, so it counts as empty until it is given one
    // again.
    EXPECT_TRUE(link.GetBasePath().IsEmpty());

    // A document that goes first leaves its links without a document.
    link.SetDocument(document.get(), TRUE);
    document.reset();
    // The link outlives its document here. Its pointer must be cleared, because a link unregisters
    // from its document when it is destroyed and would otherwise reach for one that is gone.
    EXPECT_EQ(link.GetDocument(), nullptr);
}

TEST(InternalLinkHelpersTest, DriveNumbersAndFilters) {
    // Drives are counted from 1 whichever case the letter has, so 0 is free to mean that the
    // character is no drive letter.
    EXPECT_EQ(DriveNumberOfLetter('A'), 1);
    EXPECT_EQ(DriveNumberOfLetter('c'), 3);
    EXPECT_EQ(DriveNumberOfLetter('1'), 0);
    EXPECT_EQ(ExtensionFilter("C:\\r\\t.zmr"), CString("(*.zmr)|*.zmr||"));
}

}  // namespace
