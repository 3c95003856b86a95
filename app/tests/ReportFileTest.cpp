// The report file: the header record's version edges as byte fixtures, a
// new report through a file and back, and damaged or failing files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CFile.h"
#include "Exceptions.h"
#include "InternalLink.h"
#include "MFCArchive.h"
#include "ReportFile.h"
#include "ReportFileHeader.h"
#include "Storage.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTestFolder.h"
#include "layout/model/AtRepFr.h"
#include "layout/props/ZVStyle.h"
#include "AtTypeInPrompt.h"
#include "PromptQueryServices.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

using Bytes = std::vector<BYTE>;

// A header record written by hand, field by field, for one version.
struct HeaderFixture {
    // The defaults describe a plain report of the newest accepted version, so a test changes just
    // the field it is about.
    WORD version = 15972;
    WORD templ = 0, snapshot = 0, screen = 1;
    std::string catalog = "sales.cat";
    // Signed, because a length of -1 is one of the tested inputs. Make then writes FF FF and no
    // text behind it.
    SHORT linkBaseLength = 5;  // "a.rep"
    WORD rect[4] = {10, 20, 300, 400};
    WORD wizardWord = 1;
    BYTE reservedFill = 0xA5;

    // Builds the record byte by byte instead of through ToBytes, so the reader is checked against
    // a layout that does not depend on the writer. With the defaults the parts add up to 20 fixed
    // bytes, 47 up to the window state, 9 for the macro, 2 for the flag and 516 reserved, 594 in
    // all.
    Bytes Make() const {
        Bytes b;
        // Low byte first, and dword writes its low word first: 0x5F000000 becomes 00 00 00 5F.
        auto word = [&](WORD w) { b.push_back(BYTE(w & 0xFF)); b.push_back(BYTE(w >> 8)); };
        auto dword = [&](DWORD d) { word(WORD(d & 0xFFFF)); word(WORD(d >> 16)); };
        auto text = [&](const std::string& s) { b.insert(b.end(), s.begin(), s.end()); };
        // Ten letters and two zero bytes fill the 12-byte version text. The four words behind it
        // complete the 20-byte fixed part.
        text("Writer 3.0");
        b.push_back(0);
        b.push_back(0);
        word(version);
        word(templ);
        word(snapshot);
        word(screen);
        // The catalog name has a four-byte length, while the three link strings below have
        // two-byte ones. Mixing them up would shift the fields that follow.
        dword(DWORD(catalog.size()));
        text(catalog);
        word(WORD(linkBaseLength));
        if (linkBaseLength > 0) text(std::string("a.rep").substr(0, size_t(linkBaseLength)));
        // The link target is written out here and does not follow the catalog field: a test that
        // changes catalog leaves this length of 9 and its text alone.
        word(9);
        text("sales.cat");
        // The relative link is empty: a zero length with no bytes behind it.
        word(0);
        dword(0x5F000000u);
        for (WORD w : rect) word(w);
        word(4);
        // From here on the version decides which fields exist. The tests follow the field order,
        // not the order of the version numbers: a record of 15173 has the macro and the reserved
        // block but no flag word between them.
        if (version >= 15109) {
            dword(5);
            text("Start");
        }
        if (version >= 15873) word(wizardWord);
        if (version >= 15173) b.insert(b.end(), 516, reservedFill);
        return b;
    }
};

int Read(const Bytes& bytes, ReportFileHeader& header) { return ReadReportHeader(bytes.data(), bytes.size(), header); }

// Reads one fixture per version edge and compares the fields. The link, window and macro checks
// are the same for each row, because the versions in the table are all above 15109; only the flag,
// the reserved block and the kind differ.
TEST(ReportFileHeaderTest, VersionEdgesAsByteFixtures) {
    struct Case {
        const char* name;
        HeaderFixture fixture;
        int kind;
        WORD wizard;      // the flag as read
        BYTE reserved;    // the first reserved byte as read
    };
    // Takes a default fixture, applies one change and returns it, so that a table row can state
    // its difference in place.
    auto with = [](auto change) {
        HeaderFixture f;
        change(f);
        return f;
    };
    // Two rows say more than their names. For 15880 the word 0x7777 is in the bytes but must read
    // as 0, and the reader still has to step over it, or reserved[0] would be 0x77 instead of
    // 0xA5. The template row sets the snapshot word too, so it also fixes that the template kind
    // wins.
    const Case cases[] = {
        {"15135, the oldest read: no reserved block yet", with([](HeaderFixture& f) { f.version = 15135; }),
         REPORT_KIND_PLAIN, 0, 0},
        {"15972, the current", with([](HeaderFixture&) {}), REPORT_KIND_PLAIN, 1, 0xA5},
        {"15880 skips the word", with([](HeaderFixture& f) { f.version = 15880; f.wizardWord = 0x7777; }),
         REPORT_KIND_PLAIN, 0, 0xA5},
        {"15889 reads the flag", with([](HeaderFixture& f) { f.version = 15889; }), REPORT_KIND_PLAIN, 1, 0xA5},
        {"15170 has no reserved block", with([](HeaderFixture& f) { f.version = 15170; }), REPORT_KIND_PLAIN, 0, 0},
        {"15173 has the reserved block", with([](HeaderFixture& f) { f.version = 15173; }), REPORT_KIND_PLAIN, 0,
         0xA5},
        {"a template", with([](HeaderFixture& f) { f.templ = 1; f.snapshot = 1; }), REPORT_KIND_TEMPLATE, 1, 0xA5},
        {"a snapshot", with([](HeaderFixture& f) { f.snapshot = 1; }), REPORT_KIND_SNAPSHOT, 1, 0xA5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.fixture.Make();
        ReportFileHeader header;
        header.reserved[0] = 0x11;  // a previous value that must not survive
        ASSERT_EQ(Read(bytes, header), c.kind);
        EXPECT_EQ(header.wVersion, c.fixture.version);
        EXPECT_EQ(header.GetVersionText(), CString("Writer 3.0"));
        EXPECT_EQ(header.strCatalogName, CString("sales.cat"));
        EXPECT_EQ(header.strLinkBase, CString("a.rep"));
        EXPECT_EQ(header.strLinkTarget, CString("sales.cat"));
        EXPECT_TRUE(header.strLinkRelative.IsEmpty());
        EXPECT_EQ(header.dwCatalogStamp, 0x5F000000u);
        EXPECT_EQ(header.rcWindow.right, 300);
        EXPECT_EQ(header.wWindowState, 4);
        EXPECT_EQ(header.strStartMacro, CString("Start"));
        EXPECT_EQ(header.wWizardIncompatible, c.wizard);
        // The first and the last byte are both checked, so a block that is only partly filled or
        // cleared shows up. In the rows for 15135 and 15170 no reserved bytes are in the record,
        // and the 0x11 set above has to be replaced by 0.
        EXPECT_EQ(header.reserved[0], c.reserved);
        EXPECT_EQ(header.reserved[515], c.reserved);
    }
}

TEST(ReportFileHeaderTest, OnlyTheEdgesInsideTheRangeCountAsOlderBuilds) {
    // 15135 and 15972 open as they are; 15136 to 15971 are older builds.
    struct Case {
        WORD version;
        BOOL accepted, older;
    };
    // One value on each side of both edges. A refused version must not count as older either, so
    // 15134 and 15973 are false in both columns.
    for (const Case& c : {Case{15134, FALSE, FALSE}, Case{15135, TRUE, FALSE}, Case{15136, TRUE, TRUE},
                          Case{15971, TRUE, TRUE}, Case{15972, TRUE, FALSE}, Case{15973, FALSE, FALSE}}) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(ReportFileHeader::IsAcceptedVersion(c.version), c.accepted);
        EXPECT_EQ(ReportFileHeader::IsOlderVersion(c.version), c.older);
    }
}

TEST(ReportFileHeaderTest, RefusedHeadersStopWhereThePartSays) {
    // Outside 15135..15972 only the first 20 bytes are read: the fixture
    // ends there, and the rest of the header keeps its values.
    for (WORD version : {WORD(15134), WORD(15973), WORD(0), WORD(0xFFFF)}) {
        SCOPED_TRACE(version);
        HeaderFixture f;
        f.version = version;
        Bytes bytes = f.Make();
        // With nothing behind the fixed part, a reader that went on would run out of bytes and
        // throw. A plain REFUSED result therefore shows that it stopped in time.
        bytes.resize(ReportFileHeader::nFixedPartSize);
        ReportFileHeader header;
        header.strCatalogName = "kept";
        EXPECT_EQ(Read(bytes, header), REPORT_KIND_REFUSED);
        // The refused version is still stored in the header, which lets a caller name it. The
        // other fields are not touched.
        EXPECT_EQ(header.wVersion, version);
        EXPECT_EQ(header.strCatalogName, CString("kept"));
    }

    // A negative catalog link length makes the header unreadable.
    HeaderFixture negative;
    negative.linkBaseLength = -1;
    ReportFileHeader header;
    EXPECT_EQ(Read(negative.Make(), header), REPORT_KIND_REFUSED);
    // The version of this record is accepted and the fault comes later, so here the header must
    // equal a new one as a whole.
    EXPECT_TRUE(header == ReportFileHeader());

    // A record that ends inside a field is an error of the file, and the
    // header stays as it was.
    const Bytes whole = HeaderFixture().Make();
    // The cuts fall before the first byte, one byte short of the fixed part, inside the catalog
    // name (it starts at byte 24, so 30 leaves six of its nine letters) and one byte before the
    // end of the reserved block.
    for (size_t n : {size_t(0), size_t(19), size_t(30), whole.size() - 1}) {
        SCOPED_TRACE(n);
        ReportFileHeader cut;
        EXPECT_THROW(ReadReportHeader(whole.data(), n, cut), CFileException);
        // The reader may fill the caller's header only once the whole record has been read; a
        // field assigned along the way would show here.
        EXPECT_TRUE(cut == ReportFileHeader());
    }
}

TEST(ReportFileHeaderTest, RectanglesKeepSixteenBitsAndTheRecordRoundTrips) {
    // A coordinate above 32767 is cut to 16 bits and reads back negative.
    HeaderFixture f;
    f.rect[0] = 40000;
    ReportFileHeader header;
    ASSERT_EQ(Read(f.Make(), header), REPORT_KIND_PLAIN);
    // 40000 is 0x9C40. Its top bit is set, so as a signed 16-bit value it reads as -25536.
    EXPECT_EQ(header.rcWindow.left, 40000 - 65536);

    ReportFileHeader written;
    // No version is set on this header, so the round trip relies on a new ReportFileHeader
    // carrying one that the reader accepts.
    written.SetVersionText("A writer text longer than twelve");
    written.wTemplate = 1;
    written.strCatalogName = "c.cat";
    written.strLinkTarget = "/data/c.cat";
    // Two sides fit and two do not: 70000 loses its upper bits and comes back as 4464, and 32768
    // wraps to -32768.
    written.rcWindow = RECT{70000, -5, 32767, 32768};
    written.strStartMacro = "Macro";
    written.wWizardIncompatible = 1;
    // The index wraps at 256, which gives a repeating ramp; a block that is shifted by a few bytes
    // or cut short no longer matches it.
    for (size_t i = 0; i < ReportFileHeader::nReservedSize; ++i) written.reserved[i] = BYTE(i);
    const Bytes bytes = written.ToBytes();
    EXPECT_EQ(0, std::memcmp(bytes.data(), "A writer tex", 12));  // no terminator when full
    ReportFileHeader read;
    ASSERT_EQ(Read(bytes, read), REPORT_KIND_TEMPLATE);
    EXPECT_EQ(read.rcWindow.left, 70000 - 65536);
    EXPECT_EQ(read.rcWindow.top, -5);
    EXPECT_EQ(read.rcWindow.right, 32767);
    EXPECT_EQ(read.rcWindow.bottom, -32768);
    // The rectangle is the one field that cannot survive the 16-bit form, so the original is put
    // back before the records are compared as a whole.
    read.rcWindow = written.rcWindow;
    EXPECT_TRUE(read == written);
}

// ---- files ----

std::string FileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file, so a caller
    // has to check for empty before it compares.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces (or with null bytes, removes) one root stream of a file.
void ReplaceStream(const std::string& path, const char* lpszName, const Bytes* pBytes) {
    // The ASSERT macros return from this helper only. A failure is recorded, but the calling test
    // carries on.
    IStorage* pStorage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, nullptr,
                             0, &pStorage),
              S_OK);
    pStorage->DestroyElement(lpszName);
    // A null pointer leaves the stream removed. An empty vector creates a stream of zero length,
    // which is a different kind of damage.
    if (pBytes != nullptr) {
        IStream* pStream = nullptr;
        ASSERT_EQ(pStorage->CreateStream(lpszName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream),
                  S_OK);
        pStream->Write(pBytes->data(), ULONG(pBytes->size()), nullptr);
        pStream->Release();
    }
    // The storage is opened in transacted mode: without the commit, releasing it would drop the
    // removal and the new stream.
    ASSERT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    pStorage->Release();
}

// Returns no bytes both when the file or the stream cannot be opened and when the stream is empty.
// Callers therefore assert that the result is not empty before they use it.
Bytes ReadStream(const std::string& path, const char* lpszName) {
    IStorage* pStorage = nullptr;
    Bytes bytes;
    if (StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED, nullptr, 0,
                       &pStorage) != S_OK)
        return bytes;
    IStream* pStream = nullptr;
    if (pStorage->OpenStream(lpszName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream) == S_OK) {
        BYTE buffer[4096];
        // At the end of the stream a read can succeed with fewer bytes than asked for or with
        // none, so the count ends the loop as well as the result code.
        ULONG n = 0;
        while (pStream->Read(buffer, sizeof buffer, &n) == S_OK && n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        pStream->Release();
    }
    pStorage->Release();
    return bytes;
}

class ReportFileTest : public ::testing::Test {
protected:
    // Each test starts with a valid file at m_path and with the header and contents it was written
    // from. It can change one thing in them and write again. If the ASSERT at the end fails, the
    // body of the test does not run.
    void SetUp() override {
        m_contents.pReport = new AtRepFr(AtRepFr::NewReport{});
        auto* pLink = new ZelDocInternalLink;
        pLink->SetTargetPathAsIs("/data/other.rep");
        m_contents.links.AddTail(pLink);
        auto* pStyle = new ZVStyle;
        pStyle->SetName("Heading");
        m_contents.styles.AddTail(pStyle);
        m_header.SetVersionText("Writer 3.0");
        m_header.strCatalogName = "sales.cat";
        m_header.strStartMacro = "OnOpen";
        m_path = m_folder.File("new.rep");
        ASSERT_EQ(WriteReportFile(m_path.c_str(), m_header, m_contents), REPORT_FILE_OK);
    }

    zeltest::TempFolder m_folder{"zel-reportfile"};
    ReportFileHeader m_header;
    ReportFileContents m_contents;
    std::string m_path;
};

TEST_F(ReportFileTest, ANewReportReadsBackWithItsLinksAndStyles) {
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(m_path.c_str(), header, contents), REPORT_FILE_OK);
    EXPECT_TRUE(header == m_header);
    // The cast gives null when the object read is of another class, so the next line checks the
    // type as well as the presence of the report.
    auto* pReport = dynamic_cast<AtRepFr*>(contents.pReport);
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->GetHeaderFrame()->GetName(), CString("Page Header"));
    // Finding the footer by its name and getting the same frame object shows that lookup by name
    // works on a report that was just read.
    EXPECT_EQ(pReport->FindByName(CString("Page Footer")), pReport->GetFooterFrame());
    ASSERT_EQ(contents.links.GetCount(), 1);
    EXPECT_TRUE(contents.links.GetHead()->IsKindOf(ZelDocInternalLink::GetThisClass()));
    ASSERT_EQ(contents.styles.GetCount(), 1);
    EXPECT_EQ(static_cast<ZVStyle*>(contents.styles.GetHead())->GetName(), CString("Heading"));

    // Saving again over the file keeps it readable, with the new header.
    m_header.wSnapshot = 1;
    ASSERT_EQ(WriteReportFile(m_path.c_str(), m_header, m_contents), REPORT_FILE_OK);
    ReportFileContents again;
    ASSERT_EQ(ReadReportFile(m_path.c_str(), header, again), REPORT_FILE_OK);
    EXPECT_EQ(header.wSnapshot, 1);
}

TEST_F(ReportFileTest, DamagedFilesAreRefusedWholeAndNothingIsHalfBuilt) {
    const Bytes header = ReadStream(m_path, ReportHeaderStreamName());
    const Bytes contents = ReadStream(m_path, ReportContentsStreamName());
    ASSERT_FALSE(header.empty());
    ASSERT_FALSE(contents.empty());
    // The length is limited to what there is, so a cut longer than the stream gives the whole
    // stream and does not run past its end.
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::min(n, b.size())); };
    HeaderFixture refused;
    // One above the newest accepted version. The record is otherwise complete, so only the version
    // can be the reason for the refusal.
    refused.version = 15973;
    const Bytes newer = refused.Make();

    struct Case {
        const char* name;
        const char* stream;
        bool remove;
        Bytes bytes;
        ReportFileStatus status;
    };
    // The expected status tells the stages apart. 40 bytes of header are more than the fixed part,
    // so the version is accepted and a later field falls short. The contents cases have a sound
    // header, so they must get past it and fail on the contents.
    const Case cases[] = {
        {"no header stream", ReportHeaderStreamName(), true, {}, REPORT_FILE_BAD_HEADER},
        {"a cut header", ReportHeaderStreamName(), false, cut(header, 40), REPORT_FILE_BAD_HEADER},
        {"a newer version", ReportHeaderStreamName(), false, newer, REPORT_FILE_REFUSED_VERSION},
        {"no contents stream", ReportContentsStreamName(), true, {}, REPORT_FILE_BAD_CONTENTS},
        {"empty contents", ReportContentsStreamName(), false, {}, REPORT_FILE_BAD_CONTENTS},
        {"contents cut in the report", ReportContentsStreamName(), false, cut(contents, contents.size() / 2),
         REPORT_FILE_BAD_CONTENTS},
        {"contents cut in the styles", ReportContentsStreamName(), false, cut(contents, contents.size() - 3),
         REPORT_FILE_BAD_CONTENTS},
        // Zeroes read as no report object, never as an empty report.
        {"zeroed contents", ReportContentsStreamName(), false, Bytes(contents.size(), 0), REPORT_FILE_BAD_CONTENTS},
        {"contents with a zeroed first half", ReportContentsStreamName(), false,
         [&] {
             Bytes b = contents;
             std::fill(b.begin(), b.begin() + b.size() / 2, BYTE(0));
             return b;
         }(),
         REPORT_FILE_BAD_CONTENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.File("damaged.rep");
        // Each case starts from a newly written good file, so damage from one case never reaches
        // the next.
        ASSERT_EQ(WriteReportFile(path.c_str(), m_header, m_contents), REPORT_FILE_OK);
        ReplaceStream(path, c.stream, c.remove ? nullptr : &c.bytes);
        ReportFileHeader read;
        // A marker: unless the version itself is refused, a failed read must leave the caller's
        // header as it was, even when the header was sound and only the contents were damaged.
        read.strCatalogName = "before";
        ReportFileContents loaded;
        EXPECT_EQ(ReadReportFile(path.c_str(), read, loaded), c.status);
        EXPECT_EQ(loaded.pReport, nullptr);
        EXPECT_TRUE(loaded.links.IsEmpty());
        EXPECT_TRUE(loaded.styles.IsEmpty());
        if (c.status == REPORT_FILE_REFUSED_VERSION)
            EXPECT_EQ(read.wVersion, 15973);  // the version is there for the message
        else
            EXPECT_EQ(read.strCatalogName, CString("before"));
        EXPECT_NE(ReportFileStatusMessage(c.status), 0u);
        std::remove(path.c_str());
    }

    ReportFileHeader read;
    ReportFileContents loaded;
    EXPECT_EQ(ReadReportFile(m_folder.File("missing.rep").c_str(), read, loaded), REPORT_FILE_NOT_FOUND);
    // This file exists but is no compound file, which is reported as a bad header and not as a
    // missing file.
    const std::string plain = m_folder.Write("plain.rep", "not a compound file");
    EXPECT_EQ(ReadReportFile(plain.c_str(), read, loaded), REPORT_FILE_BAD_HEADER);
}

// A report has no paper until it meets a printer or the user chooses one
// (0 x 0, which the program writes for a new report); any other page size
// without a length, negative, or beyond the 16-bit coordinates is damage.
TEST_F(ReportFileTest, OnlyPageSizesAReportCanHaveReadBack) {
    const struct {
        SIZE size;
        ReportFileStatus status;
    } cases[] = {{{0, 0}, REPORT_FILE_OK},           {{2159, 2794}, REPORT_FILE_OK},
                 {{32767, 1}, REPORT_FILE_OK},       {{0, 2794}, REPORT_FILE_BAD_CONTENTS},
                 {{-1, 2794}, REPORT_FILE_BAD_CONTENTS}, {{2159, 32768}, REPORT_FILE_BAD_CONTENTS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.cx) + " x " + std::to_string(c.size.cy));
        static_cast<AtRepFr*>(m_contents.pReport)->StorePageSize(c.size);
        // The write succeeds for all six sizes, also the impossible ones. It is the read that
        // refuses them, and 32767 is still allowed.
        ASSERT_EQ(WriteReportFile(m_path.c_str(), m_header, m_contents), REPORT_FILE_OK);
        ReportFileHeader header;
        ReportFileContents read;
        ASSERT_EQ(ReadReportFile(m_path.c_str(), header, read), c.status);
        // After a refused read there is no report to ask for its size.
        if (c.status == REPORT_FILE_OK) {
            const SIZE size = static_cast<AtRepFr*>(read.pReport)->GetPageSize();
            EXPECT_EQ(size.cx, c.size.cx);
            EXPECT_EQ(size.cy, c.size.cy);
        }
    }
}

TEST_F(ReportFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
    const std::string before = FileBytes(m_path);
    ASSERT_FALSE(before.empty());
    // Margins beyond 16 bits cannot be stored: the write fails midway.
    static_cast<AtRepFr*>(m_contents.pReport)->SetMargins(RECT{70000, 0, 0, 0});
    // The header is changed too, so a save that had already replaced the header stream before it
    // failed would show in the bytes.
    m_header.strCatalogName = "changed.cat";
    EXPECT_EQ(WriteReportFile(m_path.c_str(), m_header, m_contents), REPORT_FILE_CANNOT_SAVE);
    EXPECT_EQ(FileBytes(m_path), before);

    // A failed first save leaves no file behind.
    const std::string fresh = m_folder.File("fresh.rep");
    EXPECT_EQ(WriteReportFile(fresh.c_str(), m_header, m_contents), REPORT_FILE_CANNOT_SAVE);
    EXPECT_FALSE(std::ifstream(fresh).good());

    // A folder that does not exist cannot take a new file.
    EXPECT_EQ(WriteReportFile(m_folder.File("no/such/new.rep").c_str(), m_header, m_contents),
              REPORT_FILE_CANNOT_SAVE);
}

// What a memory file holds (it lets go of its buffer).
Bytes BytesOf(CMemFile& file) {
    // The length has to be taken before Detach, which leaves the file empty. The buffer then
    // belongs to this function; CMemFile allocates it with malloc, hence the free below. It can be
    // larger than the contents, so only n bytes are copied.
    const UINT n = UINT(file.GetLength());
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    std::free(p);
    return bytes;
}

// Contents as an older build wrote them: the OLE item count, then the report
// and the links, the HTML options only from 15874, the styles from 15920.
Bytes OlderContents(const ReportFileContents& contents, bool bOptions, bool bStyles) {
    CMemFile file;
    {
        CArchive items(&file, CArchive::store);
        items << DWORD(0);
        // Closing flushes the four bytes of the count into the file. The second archive then
        // starts right behind them.
        items.Close();
    }
    MFCArchive ar(&file, CArchive::store, 4096);
    ar.WriteObject(contents.pReport);
    SerializeObList(ar, const_cast<CObList&>(contents.links));
    // A null object still puts its tag into the stream, so the place of the options is taken and
    // the styles follow where the reader expects them.
    if (bOptions) ar.WriteObject(nullptr);
    if (bStyles) SerializeObList(ar, const_cast<CObList&>(contents.styles));
    // Until the archive is closed, part of the data may still be in its buffer and missing from
    // the file.
    ar.Close();
    return BytesOf(file);
}

TEST_F(ReportFileTest, OlderContentsHoldWhatTheirBuildWrote) {
    struct Case {
        WORD build;
        bool options, styles;
    };
    // 15873 is the last build without the options, 15900 has them but no styles, and 15920 is the
    // first with both.
    for (const Case& c : {Case{15873, false, false}, Case{15900, true, false}, Case{15920, true, true}}) {
        SCOPED_TRACE(c.build);
        Bytes bytes = OlderContents(m_contents, c.options, c.styles);
        // The file works directly on the memory of the vector and does not own it, so the vector
        // must outlive the file and keep its size.
        CMemFile file(bytes.data(), UINT(bytes.size()));
        ReportFileContents read;
        // The layout of that build around objects of today's forms.
        const zeltest::TestReport todays(ZEL_CURRENT_BUILD);
        ASSERT_NO_THROW(ReadReportContents(file, c.build, todays, read));
        EXPECT_NE(read.pReport, nullptr);
        EXPECT_EQ(read.links.GetCount(), 1);
        EXPECT_EQ(read.styles.GetCount(), c.styles ? 1 : 0);
        EXPECT_EQ(file.GetPosition(), bytes.size());  // nothing left, nothing missing
    }
    // A build that expects styles refuses contents without them, and keeps
    // nothing of what it read.
    Bytes bytes = OlderContents(m_contents, true, false);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    ReportFileContents read;
    // The stream ends where the style list should begin. By then the report and the links have
    // been read, and they must be given up again.
    EXPECT_ANY_THROW(ReadReportContents(file, 15920, read));
    EXPECT_EQ(read.pReport, nullptr);
    EXPECT_TRUE(read.links.IsEmpty());
}

// The old layout of builds below 15147 (current object tags): a null
// report, the OLE item count, the links, and the given number of null
// prompt holders.
Bytes OldContentsWithPrompts(int nPrompts) {
    // Here the item count is written by the same archive and comes after the report, whereas
    // OlderContents puts it in front.
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(nullptr);
        ar << DWORD(0);
        CObList links;
        SerializeObList(ar, links);
        // A negative number writes no list at all. Zero writes a list with a count of 0, which
        // still takes up bytes in the stream.
        if (nPrompts >= 0) {
            ar.WriteCount(static_cast<DWORD_PTR>(nPrompts));
            for (int i = 0; i < nPrompts; ++i) ar.WriteObject(nullptr);
        }
        ar.Close();
    }
    return BytesOf(file);
}

TEST_F(ReportFileTest, OnlyBuilds15145To15157ReadAPromptListBehindTheLinks) {
    struct Case {
        WORD build;
        int prompts;  // -1: no list in the stream
        bool reads;
    };
    // 15144 lies just below the range and has no list. 15145 and 15146 read theirs, one with two
    // null holders and one empty. 15145 without a list must fail, and 15140 is given a list that
    // it must not read.
    for (const Case& c : {Case{15144, -1, true}, Case{15145, 2, true}, Case{15146, 0, true}, Case{15145, -1, false},
                          Case{15140, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.build << " with " << c.prompts);
        Bytes bytes = OldContentsWithPrompts(c.prompts);
        CMemFile file(bytes.data(), UINT(bytes.size()));
        ReportFileContents read;
        if (!c.reads) {
            // The list those builds always wrote is missing: damaged.
            EXPECT_ANY_THROW(ReadReportContents(file, c.build, read));
            continue;
        }
        ASSERT_NO_THROW(ReadReportContents(file, c.build, read));
        // A build outside the range leaves a list it does not know unread.
        const bool bListRead = c.build >= REPORT_BUILD_PROMPT_LIST_FIRST && c.build <= REPORT_BUILD_PROMPT_LIST_LAST;
        // For 15140 the count of the empty list stays unread, so the position ends before the end
        // of the bytes. In the other cases that read, it must be exactly at the end.
        if (bListRead || c.prompts < 0) EXPECT_EQ(file.GetPosition(), bytes.size());
        else EXPECT_LT(file.GetPosition(), bytes.size());
    }
}

TEST(ReportOldPromptsTest, TheListsPromptsJoinTheReportsQueryOnce) {
    AtRepFr report(AtRepFr::NewReport{});
    AtQuery* pQuery = report.FindQueryMediator()->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName("Region");
    pPrompt->SetDataType(2);
    AtPromptHolder holder(pPrompt);
    AtPromptHolder::List prompts;
    // The list points to a holder on the stack and is handed over twice, so AddOldReportPrompts
    // must neither delete the holders it gets nor empty the list.
    prompts.AddTail(&holder);
    AddOldReportPrompts(&report, prompts);
    AddOldReportPrompts(&report, prompts);
    AtPromptHolder::List* pHolders = PromptHoldersOf(*pQuery);
    ASSERT_NE(pHolders, nullptr);
    ASSERT_EQ(pHolders->GetCount(), 1);
    // The query has to refer to the same prompt object, not to a copy with the same name.
    EXPECT_EQ(pHolders->GetHead()->Get(), pPrompt);
    // No report, nothing to join.
    AddOldReportPrompts(nullptr, prompts);
}

// Older report frames kept prompt holders, and later bare prompts, in lists
// of their own: read, they join the report's query, each prompt once (the
// file's references make a prompt in both lists one object).
TEST(ReportOldPromptsTest, TheReportFramesOwnListsJoinTheReportsQueryOnce) {
    AtRepFr report(AtRepFr::NewReport{});
    AtQuery* pQuery = report.FindQueryMediator()->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    auto prompt = [](const char* lpszName) {
        auto* pPrompt = new AtTypeInPrompt;
        pPrompt->SetName(lpszName);
        pPrompt->SetDataType(2);
        return pPrompt;
    };
    AtTypeInPrompt* pRegion = prompt("Region");
    // Region is in the list twice, once inside a holder and once bare, as the same object. Year
    // comes only as a bare prompt, so it needs a holder made for it.
    CObList kept;
    kept.AddTail(new AtPromptHolder(pRegion));
    kept.AddTail(pRegion);
    kept.AddTail(prompt("Year"));
    report.KeepOldPromptObjects(kept);
    // The report takes the objects over and empties the caller's list, so the test must not delete
    // them.
    EXPECT_TRUE(kept.IsEmpty());
    AddOldReportFramePrompts(&report);
    AddOldReportFramePrompts(&report);  // handed over once
    AtPromptHolder::List* pHolders = PromptHoldersOf(*pQuery);
    ASSERT_NE(pHolders, nullptr);
    std::vector<std::string> names;
    for (POSITION pos = pHolders->GetHeadPosition(); pos != nullptr;)
        names.emplace_back(pHolders->GetNext(pos)->Get()->GetName().GetString());
    // Two names from three entries and two calls: Region joined once, and the order of the old
    // list is kept.
    EXPECT_EQ(names, (std::vector<std::string>{"Region", "Year"}));
}

}  // namespace
