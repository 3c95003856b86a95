// Archive modes, build gates, raw pointers and the application context.
#include <gtest/gtest.h>

#include <thread>

#include "ArchiveMode.h"
#include "ArchiveTestSupport.h"
#include "BuildGates.h"
#include "CFile.h"
#include "ZelAppContext.h"

namespace {

// Answers the build given at construction, so a test can put a report on either side of a gate's
// limit.
class TReport : public IZelLoadingReport {
public:
    explicit TReport(WORD build) : m_build(build) {}
    WORD GetFileBuild() const override { return m_build; }

private:
    WORD m_build;
};

// Does the same for a catalog, with the version stored in it.
class TCatalog : public IZelCatalogInUse {
public:
    explicit TCatalog(WORD version) : m_version(version) {}
    WORD GetStoredVersion() const override { return m_version; }

private:
    WORD m_version;
};

// Every test starts from its own headless context.
class ArchiveModeTest : public ::testing::Test {
protected:
    // Declared before m_scope, which takes its address: members end in reverse order, so the scope
    // puts the earlier context back while m_app still exists.
    ZelAppContext m_app;
    ZelAppScope m_scope{&m_app};
};

// The scope lives for one turn of the loop, so every mode from 0 to 11 is entered from the
// default, and 0 and 1 alone may count as document modes.
TEST_F(ArchiveModeTest, DefaultsAndDocumentModes) {
    EXPECT_EQ(GetArchiveMode(), 0);
    EXPECT_EQ(GetMetaRefMode(), 0);
    for (int mode = 0; mode <= 11; ++mode) {
        ArchiveModeScope scope(mode);
        EXPECT_EQ(IsDocumentArchiveMode(), mode == 0 || mode == 1 ? TRUE : FALSE) << mode;
    }
}

TEST_F(ArchiveModeTest, ScopesRestoreAlsoWhenAnExceptionPasses) {
    try {
        ArchiveModeScope outer(ZEL_ARCHIVE_DEEP_COPY);
        MetaRefModeScope meta(2);
        {
            ArchiveModeScope inner(ZEL_ARCHIVE_TRANSFER);
            // The plain numbers check the constants as well as the nesting: 3 is the
            // ZEL_ARCHIVE_DEEP_COPY that outer set, 6 the ZEL_ARCHIVE_TRANSFER of inner.
            EXPECT_EQ(inner.GetPrevious(), 3);
            EXPECT_EQ(GetArchiveMode(), 6);
        }
        EXPECT_EQ(GetArchiveMode(), 3);
        EXPECT_EQ(GetMetaRefMode(), 2);
        // The word 9 is read as a reference to object 9. Nothing has been read into this archive
        // yet, so the index is refused, and the exception leaves through meta and outer.
        LoadBytes(Word(9), [](MFCArchive& ar) { ar.ReadObject(nullptr); });
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // Both scopes were unwound before the handler ran, so the defaults must be back here.
    EXPECT_EQ(GetArchiveMode(), 0);
    EXPECT_EQ(GetMetaRefMode(), 0);
}

// The gates ask the archive what it reads; nothing process-wide.
TEST_F(ArchiveModeTest, ReportBuildGate) {
    TReport report(15300);
    CMemFile file, otherFile;
    MFCArchive ar(&file, CArchive::load);
    // With no report set, both gates answer that the file is not older, so such an archive is read
    // in the current format.
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15500));
    EXPECT_FALSE(IsReportBuildOlderThan(ar, 15500));
    ar.SetLoadingReport(&report);
    EXPECT_EQ(GetArchiveLoadingReport(ar), &report);
    EXPECT_TRUE(IsFileBuildOlderThan(ar, 15500));
    // The comparison is strict: build 15300 is older than 15301 but not older than 15300 itself.
    EXPECT_TRUE(IsFileBuildOlderThan(ar, 15301));
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15300));
    EXPECT_TRUE(IsReportBuildOlderThan(ar, 15500));
    {
        // Copies are in the current format, whatever is being loaded.
        ArchiveModeScope copy(ZEL_ARCHIVE_DEEP_COPY);
        EXPECT_FALSE(IsFileBuildOlderThan(ar, 15500));
        // The report gate takes no notice of the archive mode: it still sees 15300 < 15500 where
        // the file gate has just answered no.
        EXPECT_TRUE(IsReportBuildOlderThan(ar, 15500));
    }
    // Another archive read meanwhile (another report, a cache file) reads
    // its own file; a framework archive that is not ours reads no report.
    MFCArchive other(&otherFile, CArchive::load);
    EXPECT_FALSE(IsFileBuildOlderThan(other, 15500));
    CArchive plain(&otherFile, CArchive::load);
    EXPECT_FALSE(IsFileBuildOlderThan(plain, 15500));
    EXPECT_EQ(GetArchiveLoadingReport(plain), nullptr);
    // Asked again at the end, to show that the other two archives left the report of ar in place.
    EXPECT_TRUE(IsFileBuildOlderThan(ar, 15500));
}

TEST_F(ArchiveModeTest, CatalogBuildGate) {
    TCatalog reading(15200);
    CMemFile file;
    MFCArchive ar(&file, CArchive::load);
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15300));  // reads no catalog
    ar.SetCatalogRead(&reading);
    EXPECT_TRUE(IsFileBuildOlderThan(ar, 15300));
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15200));
    EXPECT_FALSE(IsReportBuildOlderThan(ar, 15300));  // reports only
    // A report's body takes precedence over the catalog.
    TReport report(15972);
    // Both sources are set now and they disagree: the catalog's 15200 is older than 15300, the
    // report's 15972 is not. The answer FALSE shows that the report decided.
    ar.SetLoadingReport(&report);
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15300));
}

// A worker thread's archive work never shows in the user-interface thread's
// gates, and the other way round.
TEST_F(ArchiveModeTest, ModesAndGatesArePerThread) {
    // This thread sets a mode, a loading mark and a catalog being read, then starts a worker that
    // looks at the same context and must find none of them.
    TCatalog reading(15200);
    m_app.SetOpenCatalog(&reading);
    ArchiveModeScope copy(ZEL_ARCHIVE_DEEP_COPY);
    LoadingCatalogScope loading;
    CatalogBeingReadScope being(&reading);
    CFile* pMine = m_app.GetSharedCloneStream();
    // The mode, the two flags and the catalog pointer start with values that the checks below
    // reject, so a worker that never filled them in can not pass.
    int nWorkerMode = -1;
    BOOL bWorkerLoading = TRUE, bWorkerGate = TRUE;
    IZelCatalogInUse* pWorkerBeingRead = &reading;
    CFile* pWorkerStream = nullptr;
    std::thread worker([&] {
        nWorkerMode = GetArchiveMode();
        bWorkerLoading = m_app.IsLoadingCatalog();
        pWorkerBeingRead = m_app.GetCatalogBeingRead();
        CMemFile file;
        MFCArchive ar(&file, CArchive::load);
        // The worker's archive was given no catalog. Neither the open catalog nor the one this
        // thread is reading, both at 15200, may make its gate answer TRUE.
        bWorkerGate = IsFileBuildOlderThan(ar, 15300);
        pWorkerStream = m_app.GetSharedCloneStream();
        // Changed without a scope, as the last thing the worker does: the checks after the join
        // show that this thread still has its deep copy mode and its loading mark.
        SetArchiveMode(ZEL_ARCHIVE_TRANSFER);
        m_app.SetLoadingCatalog(FALSE);
    });
    // The worker writes the locals above through references. They may be read only after the join,
    // which also orders the two threads' accesses without a lock.
    worker.join();
    EXPECT_EQ(nWorkerMode, ZEL_ARCHIVE_FILE);
    EXPECT_FALSE(bWorkerLoading);
    EXPECT_EQ(pWorkerBeingRead, nullptr);
    EXPECT_FALSE(bWorkerGate);
    EXPECT_NE(pWorkerStream, pMine);
    EXPECT_EQ(GetArchiveMode(), ZEL_ARCHIVE_DEEP_COPY);
    EXPECT_TRUE(m_app.IsLoadingCatalog());
    // The catalog is a local of this test, while m_app lives on until the fixture ends, so the
    // context must not keep the pointer.
    m_app.SetOpenCatalog(nullptr);
}

// 40000 does not fit a signed 16-bit number. Compared as one it would be -25536, and the file
// would wrongly seem older than build 15972.
TEST_F(ArchiveModeTest, BuildsCompareUnsigned) {
    TReport report(40000);
    CMemFile file;
    MFCArchive ar(&file, CArchive::load);
    ar.SetLoadingReport(&report);
    EXPECT_FALSE(IsFileBuildOlderThan(ar, 15972));
    EXPECT_TRUE(IsFileBuildOlderThan(ar, 40001));
    EXPECT_EQ(ZEL_CURRENT_BUILD, 15972);
}

TEST_F(ArchiveModeTest, RawPointersOnlyInMemoryModes) {
    TLeaf target(3);
    // No mode scope is active here, so the archive is in file mode, where an address would mean
    // nothing to a later reader.
    EXPECT_THROW(StoreBytes([&](MFCArchive& ar) { ar.WriteRawPointer(&target); }), CNotSupportedException);
    Bytes bytes;
    {
        ArchiveModeScope copy(ZEL_ARCHIVE_COPY_SHARED_REFS);
        bytes = StoreBytes([&](MFCArchive& ar) {
            ar.WriteRawPointer(&target);
            ar.WriteRawPointer(nullptr);
        });
        // Two pointers of 8 bytes each; the null one takes its full place too.
        EXPECT_EQ(bytes.size(), 16u);
        LoadBytes(bytes, [&](MFCArchive& ar) {
            TLeaf* p = nullptr;
            ar.ReadRawPointer(p);
            EXPECT_EQ(p, &target);
            EXPECT_EQ(ar.ReadRawPointer(), nullptr);
        });
    }
    // The copy scope has ended, so the very bytes that were read back above are refused in file
    // mode.
    LoadBytes(bytes, [](MFCArchive& ar) { EXPECT_THROW(ar.ReadRawPointer(), CNotSupportedException); });
}

// The test main installs the plain context of a run without windows (as
// InstallBaseServices does for the program): it answers as the application
// does before its object exists; a scope puts back what it replaced.
TEST(AppContextTest, HeadlessContextAndInstallation) {
    ZelAppContext* pHeadless = GetZelApp();
    ASSERT_NE(pHeadless, nullptr);
    EXPECT_TRUE(pHeadless->IsInteractive());
    EXPECT_FALSE(pHeadless->GetProductName().IsEmpty());
    EXPECT_FALSE(pHeadless->GetVersionText().IsEmpty());
    CFile* pStream = pHeadless->GetSharedCloneStream();
    ASSERT_NE(pStream, nullptr);
    // Repeated calls from one thread give the same stream, not a new one each time.
    EXPECT_EQ(pHeadless->GetSharedCloneStream(), pStream);
    ZelAppContext app;
    {
        ZelAppScope scope(&app);
        EXPECT_EQ(GetZelApp(), &app);
        ZelAppContext inner;
        // Each call returns the context it replaced. The second call takes inner out again, which
        // is needed because inner ends before scope does.
        EXPECT_EQ(SetZelApp(&inner), &app);
        EXPECT_EQ(SetZelApp(&app), &inner);
    }
    EXPECT_EQ(GetZelApp(), pHeadless);
}

TEST(AppContextTest, MarkScopesRestoreAlsoWhenAnExceptionPasses) {
    ZelAppContext app;
    ZelAppScope scope(&app);
    TCatalog catalog(15400);
    try {
        LoadingCatalogScope loading;
        SavingCatalogScope saving;
        CatalogBeingReadScope being(&catalog);
        InteractiveScope quiet(FALSE);
        EXPECT_TRUE(app.IsLoadingCatalog());
        EXPECT_TRUE(app.IsSavingCatalog());
        // No open catalog was set in this context, so the answer comes from the mark for the
        // catalog being read.
        EXPECT_EQ(app.GetCatalogInUse(), &catalog);
        EXPECT_FALSE(app.IsInteractive());
        // Leaves through all four scopes at once; the checks after the handler find each mark back
        // at its starting value.
        AfxThrowUserException();
    } catch (CUserException&) {
    }
    EXPECT_FALSE(app.IsLoadingCatalog());
    EXPECT_FALSE(app.IsSavingCatalog());
    EXPECT_EQ(app.GetCatalogInUse(), nullptr);
    EXPECT_TRUE(app.IsInteractive());
}

}  // namespace
