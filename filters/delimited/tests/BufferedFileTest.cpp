// The buffered file: what reaches the operating system when, and what is
// left after a failing write or close.
#include "filters/delimited/BufferedFile.h"

#include "ZelFileSizeLimit.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Bytes the operating system holds for the file (not counting the buffer).
long long SizeOnDisk(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Members are built in the order declared: first the folder, then the path inside it, then the
// open file. They go in the reverse order, so the file is closed while its folder still exists.
class BufferedFileTest : public ::testing::Test {
protected:
    zeltest::TempFolder folder_{"zel-buffered"};
    std::string path_ = folder_.File("out.txt");
    CBufferedFile file_{path_.c_str(), CFile::modeCreate | CFile::modeWrite};
};

TEST_F(BufferedFileTest, SmallWritesWaitUntilTheBufferIsFull) {
    const std::string block(CWriteBuffer::kCapacity - 10, 'a');
    file_.Write("0123456789", 10);
    file_.Write(block.data(), static_cast<UINT>(block.size()));
    EXPECT_EQ(SizeOnDisk(path_), 0) << "exactly the free space fills the buffer without a system write";
    EXPECT_EQ(file_.GetBufferedLength(), CWriteBuffer::kCapacity);
    // The buffer has no free byte now, so this write first sends all kCapacity pending bytes to
    // the file and then buffers its own, which leaves a buffered length of 1.
    file_.Write("b", 1);
    EXPECT_EQ(SizeOnDisk(path_), static_cast<long long>(CWriteBuffer::kCapacity)) << "one more byte writes the full buffer";
    EXPECT_EQ(file_.GetBufferedLength(), 1u);
    file_.Close();
    EXPECT_EQ(ReadAll(path_), "0123456789" + block + "b");
}

TEST_F(BufferedFileTest, AnOversizedWriteGoesStraightToTheFileAfterThePendingBytes) {
    // One byte more than the buffer can hold. The four bytes of "head" must go out first, or the
    // file would begin with x; both parts are on disk before Close, 4 + kCapacity + 1 bytes.
    const std::string big(CWriteBuffer::kCapacity + 1, 'x');
    file_.Write("head", 4);
    file_.Write(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(SizeOnDisk(path_), static_cast<long long>(4 + big.size()));
    EXPECT_EQ(file_.GetBufferedLength(), 0u);
    file_.Close();
    EXPECT_EQ(ReadAll(path_), "head" + big);
}

TEST_F(BufferedFileTest, PositionLengthAndReadSeeTheBufferedBytes) {
    file_.Write("abc", 3);
    file_.Write("de", 2);
    EXPECT_EQ(file_.GetPosition(), 5u);
    file_.Write("f", 1);
    EXPECT_EQ(file_.GetLength(), 6u);
    file_.Write("g", 1);
    // Seven is exactly the number of bytes written so far, buffered ones included, so the call
    // must neither cut nor pad the text; the final read confirms it.
    file_.SetLength(7);
    file_.LockRange(0, 7);  // not offered: no effect, no error
    file_.UnlockRange(0, 7);
    file_.Close();
    EXPECT_EQ(ReadAll(path_), "abcdefg");
}

TEST_F(BufferedFileTest, TheDestructorWritesWhatIsStillBuffered) {
    {
        // No Close here: the object's life ends with the inner scope, and the read below depends
        // on the destructor alone.
        CBufferedFile other(folder_.File("late.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        other.Write("kept", 4);
    }
    EXPECT_EQ(ReadAll(folder_.File("late.txt")), "kept");
}

TEST(BufferedFileFailureTest, CloseOnAFullDiskRaisesOnceAndLeavesTheFileClosedAndEmpty) {
    zeltest::TempFolder folder("zel-buffered");
    CBufferedFile file(folder.File("full.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("data", 4);
    try {
        // The limit ends with the try block, before the handler runs, so the second Close and the
        // reopening below meet a disk with room.
        ZelFileSizeLimit full(0);
        file.Close();
        FAIL() << "the close should fail";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    EXPECT_FALSE(file.IsOpen());
    // The failed close must drop the four bytes as well; if they stayed, they could turn up in the
    // next file opened through this object.
    EXPECT_EQ(file.GetBufferedLength(), 0u);
    EXPECT_NO_THROW(file.Close());  // closing again is no error
    EXPECT_TRUE(file.Open(folder.File("again.txt").c_str(), CFile::modeCreate | CFile::modeWrite));  // ready to be opened again
    file.Close();
}

TEST(BufferedFileFailureTest, AFlushThatWroteOnlyPartKeepsOnlyTheRemainder) {
    zeltest::TempFolder folder("zel-buffered");
    const std::string path = folder.File("partial.txt");
    CBufferedFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    std::string text;
    // 0 to 999 with a comma each makes 10*2 + 90*3 + 900*4 = 3890 bytes. After 100 are written,
    // 3790 must remain buffered. The changing numbers make a lost or repeated stretch visible.
    for (int i = 0; i < 1000; ++i) text += std::to_string(i) + ",";
    file.Write(text.data(), static_cast<UINT>(text.size()));

    {
        // The file may grow to 100 bytes only: the flush writes those, then fails.
        ZelFileSizeLimit limit(100);
        ASSERT_TRUE(limit.Ok());
        EXPECT_THROW(file.FlushBuffer(), CFileException);
    }
    EXPECT_EQ(SizeOnDisk(path), 100);
    EXPECT_EQ(file.GetBufferedLength(), text.size() - 100);
    // The limit is lifted by now, so the close goes on from the byte after the first 100.
    file.Close();
    EXPECT_EQ(ReadAll(path), text) << "no byte lost, none written twice";
}

}  // namespace
