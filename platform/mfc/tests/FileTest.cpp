// CFile over the file system (sharing, errors, stored paths) and CMemFile.
#include "CFile.h"
#include "CStdioFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "ZelTestFolder.h"

namespace {

// GoogleTest builds a new fixture object for each test, so m_temp is constructed anew each time. A
// failed assertion in SetUp keeps the test body from running.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_temp.Ok()); }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    // Replaces an existing file. The length comes from strlen, so the content ends at its first
    // zero byte. The open names no share mode, which makes it exclusive, so the file must be
    // closed before a test opens it again.
    void MakeFile(const std::string& path, const char* content) {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write(content, static_cast<UINT>(std::strlen(content)));
        f.Close();
    }
    zeltest::TempFolder m_temp{"mfc-file"};
    // Initialised from m_temp, so it must stay declared after it: members are constructed in order
    // of declaration.
    const std::string m_dir = m_temp.Path();
};

}  // namespace

TEST_F(FileTest, WriteSeekReadAndLength) {
    std::string path = Path("data.bin");
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.GetPosition(), 10u);
    // Three bytes back from the end of 10 is position 7, and Seek answers the new position from
    // the start.
    EXPECT_EQ(f.Seek(-3, CFile::end), 7u);
    // Zero-filled, so the 3 bytes read below are followed by a terminator and can be compared as a
    // string.
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 3u);  // fewer at the end
    EXPECT_STREQ(buf, "789");
    f.SeekToBegin();
    EXPECT_EQ(f.Seek(2, CFile::current), 2u);
    try {
        // A target before the start of the file is refused with an exception. FAIL reports the
        // case where Seek returns normally.
        f.Seek(-5, CFile::begin);
        FAIL() << "no exception";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    f.SetLength(4);
    EXPECT_EQ(f.GetLength(), 4u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(FileTest, StoredPathsAreMappedButKeptAsGiven) {
    // Backslashes are the stored form of a separator.
    std::string stored = m_dir + "\\report.zrp";
    {
        // The block closes the file before its status is read. The path is kept with its
        // backslash, yet the name and title are split off at that backslash.
        CFile f(stored.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(f.GetFilePath(), stored.c_str());
        EXPECT_EQ(f.GetFileName(), "report.zrp");
        EXPECT_EQ(f.GetFileTitle(), "report");
        f.Write("x", 1);
    }
    // Looks under the forward-slash path: without the mapping, the backslash would have become
    // part of a file name and nothing would exist here.
    EXPECT_TRUE(std::filesystem::exists(Path("report.zrp")));
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(stored.c_str(), st));
    EXPECT_EQ(st.m_size, 1u);
    EXPECT_STREQ(st.m_szFullName, stored.c_str());
}

TEST_F(FileTest, OpenFailuresNameTheirCause) {
    std::string missing = Path("missing.bin");
    CFileException e;
    CFile f;
    // Open reports failure by returning FALSE and filling e, while the constructor used further
    // down throws the same kind of exception.
    EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, missing.c_str());
    // A missing parent folder gives the same cause as a missing file, even with modeCreate, which
    // creates the file but not its folders.
    EXPECT_FALSE(f.Open(Path("no/such/dir/x").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // The path exists but is a folder, which gives accessDenied rather than fileNotFound.
    EXPECT_FALSE(f.Open(m_dir.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    try {
        CFile g(missing.c_str(), CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException& ex) {
        EXPECT_EQ(ex.m_cause, CFileException::fileNotFound);
        CString text = ex.GetErrorMessageText();
        // Find answers -1 when the text is absent, so this checks that the message names the file.
        EXPECT_NE(text.Find("missing.bin"), -1) << static_cast<LPCTSTR>(text);
    }
}

// Sharing is checked in both directions: what the second open wants to do against what the first
// permits, and what the second permits against what the first is already doing. "a writer blocks
// deny-write" shows the second direction: the first open denies nothing, but it writes, which the
// newcomer will not accept.
TEST_F(FileTest, ShareModesConflictBetweenOpens) {
    std::string path = Path("shared.bin");
    MakeFile(path, "content");
    struct Case {
        const char* what;
        UINT first;
        UINT second;
        bool secondOpens;
    } cases[] = {
        {"exclusive blocks a reader", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {"compat is exclusive", CFile::modeRead, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny-write lets readers in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {"deny-write blocks a writer", CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyNone, false},
        {"a writer blocks deny-write", CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
        {"two deny-none writers", CFile::modeReadWrite | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, true},
        {"deny-read blocks a reader", CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny-read lets a writer in", CFile::modeWrite | CFile::shareDenyRead, CFile::modeWrite | CFile::shareDenyNone, true},
        {"exclusive second open is refused", CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareExclusive, false},
    };
    for (const auto& c : cases) {
        // Both files are local to the loop body, so they are closed before the next case starts
        // and one case cannot block another.
        CFile first;
        ASSERT_TRUE(first.Open(path.c_str(), c.first)) << c.what;
        CFile second;
        CFileException e;
        BOOL ok = second.Open(path.c_str(), c.second, &e);
        EXPECT_EQ(ok != 0, c.secondOpens) << c.what;
        // The cause is checked only after a refusal, because a successful open has no error to
        // report.
        if (!ok) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation) << c.what;
        }
    }
    // Everything was released by the closes above.
    CFile again(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    // An exclusive open succeeds only if no earlier open is still held. The 7 bytes of "content"
    // also show that the opens above did not truncate the file.
    EXPECT_EQ(again.GetLength(), 7u);
}

TEST_F(FileTest, RefusedCreateLeavesTheContent) {
    std::string path = Path("keep.bin");
    MakeFile(path, "precious");
    CFile holder(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CFile writer;
    CFileException e;
    // modeCreate empties an existing file, so the sharing check has to come before the truncation.
    // Otherwise the refused open would already have destroyed the 8 bytes that holder still sees.
    EXPECT_FALSE(writer.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(holder.GetLength(), 8u);
}

TEST_F(FileTest, RenameNeverReplacesAndRemoveReportsMissingFiles) {
    std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
    MakeFile(a, "A");
    MakeFile(b, "B");
    // A plain POSIX rename would silently replace b. Here the call throws and leaves a in place,
    // so the next rename can still use it.
    EXPECT_THROW(CFile::Rename(a.c_str(), b.c_str()), CFileException);
    CFile::Rename(a.c_str(), c.c_str());
    EXPECT_TRUE(std::filesystem::exists(c));
    EXPECT_FALSE(std::filesystem::exists(a));
    CFile::Remove(c.c_str());
    try {
        // The first Remove deleted the file, so this second one must fail and carry the path it
        // was given.
        CFile::Remove(c.c_str());
        FAIL() << "no exception";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, c.c_str());
    }
}

TEST(MemFile, GrowsReadsShortAndFillsGapsWithZeros) {
    CMemFile f(16);
    f.Write("abc", 3);
    // Seeking past the end is allowed. The write at position 10 then makes the length 11, and the
    // 7 bytes from 3 to 9 read as zeros.
    f.Seek(10, CFile::begin);
    f.Write("Z", 1);
    EXPECT_EQ(f.GetLength(), 11u);
    f.SeekToBegin();
    char buf[20] = {};
    EXPECT_EQ(f.Read(buf, 20), 11u);
    EXPECT_EQ(std::memcmp(buf, "abc\0\0\0\0\0\0\0Z", 11), 0);
    EXPECT_EQ(f.Read(buf, 5), 0u);
    // The position was 11, after the last byte; shortening the file pulls it back to the new end.
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);
    // Growing again must give zeros for bytes 2 to 4; the old 'c' at index 2 must not reappear.
    f.SetLength(5);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 20), 5u);
    EXPECT_EQ(std::memcmp(buf, "ab\0\0\0", 5), 0);
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    // Detach hands the buffer to the caller, who releases it with free, and leaves the file object
    // empty.
    BYTE* p = f.Detach();
    EXPECT_EQ(f.GetLength(), 0u);
    std::free(p);
}

TEST(MemFile, FixedBufferDoesNotGrow) {
    BYTE buf[4] = {1, 2, 3, 4};
    // Works directly on the caller's array: its 4 bytes are the content from the start, and writes
    // show up in buf.
    CMemFile f(buf, 4);
    EXPECT_EQ(f.GetLength(), 4u);
    BYTE two[2];
    EXPECT_EQ(f.Read(two, 2), 2u);
    EXPECT_EQ(two[1], 2);
    f.SeekToBegin();
    f.Write("xy", 2);
    EXPECT_EQ(buf[0], 'x');
    f.SeekToEnd();
    // Position 4 is the end of the array, and an attached buffer without a growth step cannot be
    // enlarged, so even one more byte throws.
    EXPECT_THROW(f.Write("z", 1), CMemoryException);
    // The same array comes back. It lies on the stack, so it must not be freed.
    EXPECT_EQ(f.Detach(), buf);
}

TEST_F(FileTest, StdioFileReadsAndWritesLines) {
    std::string path = Path("lines.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("first\n");
        // Covers three line endings at once: CR LF, an empty line, and a last line with no
        // newline.
        f.WriteString("second\r\n\nlast");
    }
    CStdioFile f(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CString line;
    // The line ends are stripped, including the CR before the LF. The unfinished last line still
    // counts as a line; only the call after it answers FALSE.
    const char* expected[] = {"first", "second", "", "last"};
    for (const char* e : expected) {
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(line, e);
    }
    EXPECT_FALSE(f.ReadString(line));
    f.SeekToBegin();
    char buf[4];
    // The size includes the terminator, so at most 3 characters are read and the rest of the line
    // stays for the next call.
    EXPECT_STREQ(f.ReadString(buf, 4), "fir");
    EXPECT_EQ(f.GetPosition(), 3u);
    char raw[3] = {};
    // A raw read continues exactly where the line read stopped, at "st" of "first", so the two
    // kinds of reading can be mixed.
    EXPECT_EQ(f.Read(raw, 2), 2u);
    EXPECT_EQ(std::string(raw, 2), "st");
}
