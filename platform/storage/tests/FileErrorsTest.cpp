// Files that are missing, not compound files or damaged answer the storage
// codes and never crash; a commit that fails leaves the old file intact.
#include <sys/stat.h>

#include <fstream>

#include "StorageTestHooks.h"
#include "StorageTestSupport.h"

namespace {

// The stream is a temporary that dies at the end of the statement, so the bytes are flushed and
// the file is closed before the caller opens it. An existing file is truncated first, which lets a
// loop write the same path again and again.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers check the size or the content before they index into it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two streams lie on both sides of the 4096-byte limit of the format: 12 bytes go into the
// mini stream, 20000 into ordinary sectors, so damage can hit both kinds of storage. There is no
// Commit; root is released on return and that writes the file. The checks are EXPECT because
// ASSERT needs a function that returns void.
std::string MakeSample(StorageTest& t, const std::string& name) {
    (void)t;
    ZelComPtr<IStorage> root;
    EXPECT_EQ(StgCreateDocfile(name.c_str(), kCreate, 0, root.Put()), S_OK);
    EXPECT_EQ(WriteStream(root.Get(), "Small", "small stream"), S_OK);
    EXPECT_EQ(WriteStream(root.Get(), "Big", std::string(20000, 'q')), S_OK);
    return name;
}

TEST_F(StorageTest, MissingAndForeignFilesAnswerStorageCodes) {
    ZelComPtr<IStorage> root;
    // A missing last name and a missing directory above it are told apart: the first is a file not
    // found, the second a path not found.
    EXPECT_EQ(StgOpenStorage(PathOf("none.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put()), STG_E_FILENOTFOUND);
    EXPECT_EQ(StgOpenStorage(PathOf("nodir/none.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put()),
              STG_E_PATHNOTFOUND);
    EXPECT_EQ(StgIsStorageFile(PathOf("none.cat").c_str()), STG_E_FILENOTFOUND);
    // The directory exists, so this is refused as something that cannot be opened as a file, not
    // as something missing.
    EXPECT_EQ(StgOpenStorage(dir_.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), STG_E_ACCESSDENIED);

    WriteBytes(PathOf("text.cat"), "this is no compound file at all");
    WriteBytes(PathOf("empty.cat"), "");
    for (const char* name : {"text.cat", "empty.cat"}) {
        EXPECT_EQ(StgOpenStorage(PathOf(name).c_str(), nullptr, kTxR, nullptr, 0, root.Put()),
                  STG_E_FILEALREADYEXISTS)
            << name;
        // S_FALSE is a success code. A caller that tests it with SUCCEEDED would take plain text
        // for a storage, so the answer has to be compared with S_OK.
        EXPECT_EQ(StgIsStorageFile(PathOf(name).c_str()), S_FALSE) << name;
    }
    // None of the failed opens above may leave a pointer behind.
    EXPECT_FALSE(root);
}

// A FIFO or a device is refused before anything is read from it: the open
// never waits for a writer that does not come.
TEST_F(StorageTest, FifosAndDevicesAreRefusedWithoutWaiting) {
    const std::string fifo = PathOf("pipe.cat");
    // Nobody opens the writing end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ZelComPtr<IStorage> root;
    // The null device ends at once and the zero device never ends. Both get the same answer as the
    // FIFO, so the refusal depends on the kind of file and not on what it would deliver.
    for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
        EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), STG_E_ACCESSDENIED) << path;
        EXPECT_EQ(StgIsStorageFile(path.c_str()), STG_E_ACCESSDENIED) << path;
    }
    EXPECT_FALSE(root);
}

// libgsf's complaints about a damaged file go to the program's log, never to
// the terminal.
TEST_F(StorageTest, DamagedFilesSayNothingOnTheTerminal) {
    const std::string bytes = ReadBytes(MakeSample(*this, PathOf("quiet.cat")));
    std::string damaged = bytes;
    // The first 512 bytes are the header and stay intact, so the open gets past the header checks
    // and meets the damage in the tables and data. Every seventh byte from there on is
    // overwritten: 512, 519, 526 and so on.
    for (std::size_t i = 512; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(0xA5);
    WriteBytes(PathOf("noisy.cat"), damaged);
    // Capturing starts after the sample is made, so only work on the damaged file counts.
    testing::internal::CaptureStderr();
    ZelComPtr<IStorage> root;
    (void)StgOpenStorage(PathOf("noisy.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put());
    // Either result of the open is accepted. If it succeeds, the streams are read as well, since
    // damage in a chain of sectors may show only then.
    if (root)
        for (const auto& e : ListElements(root.Get()))
            if (e.type == STGTY_STREAM) (void)ReadStream(root.Get(), e.name.c_str());
    // Released before the captured text is fetched, so that anything printed while closing is
    // caught too.
    root.Reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StorageTest, DamagedFilesFailCleanly) {
    const std::string good = MakeSample(*this, PathOf("good.cat"));
    const std::string bytes = ReadBytes(good);
    // Makes sure that the cut at 600 bytes really shortens the file and that the loop below has
    // something to damage.
    ASSERT_GT(bytes.size(), 1024u);

    std::string badHeader = bytes;
    // Offset 30 holds the sector size as a power of two. A 7 would mean 128-byte sectors, while
    // the format knows 9 (512) and 12 (4096).
    badHeader[30] = 7;  // impossible sector size
    WriteBytes(PathOf("hdr.cat"), badHeader);
    ZelComPtr<IStorage> root;
    EXPECT_EQ(StgOpenStorage(PathOf("hdr.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put()), STG_E_INVALIDHEADER);

    // Keeps the 512-byte header and 88 bytes after it, so the header refers to sectors that are
    // cut off. Which code comes back is left open; it just has to be a failure.
    WriteBytes(PathOf("short.cat"), bytes.substr(0, 600));
    HRESULT hr = StgOpenStorage(PathOf("short.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put());
    EXPECT_TRUE(FAILED(hr));

    // Damage every part of the file in turn: whatever opens must read without
    // crashing, whatever fails must fail with a storage code.
    for (std::size_t at = 512; at < bytes.size(); at += 509) {
        // A fresh copy for each round, so one damaged stretch is tested at a time.
        std::string damaged = bytes;
        // The stretch is 64 bytes long, cut short at the end of the file. The step of 509 moves
        // its start by 3 bytes against 512-byte sectors each round: 512, 1021, 1530 lie at offsets
        // 0, 509 and 506. The values count down, 0xFF at 512 and 0xFE at 513, so neighbouring
        // bytes differ.
        for (std::size_t i = at; i < std::min(bytes.size(), at + 64); ++i) damaged[i] = static_cast<char>(0xFF - i);
        WriteBytes(PathOf("d.cat"), damaged);
        root.Reset();
        hr = StgOpenStorage(PathOf("d.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put());
        if (FAILED(hr)) {
            // The upper half of a storage error is the failure bit and facility 3, as in
            // 0x80030109. The cast comes first because shifting the negative HRESULT itself would
            // normally carry the sign along and give 0xFFFF8003.
            EXPECT_EQ(static_cast<std::uint32_t>(hr) >> 16, 0x8003u) << at;
            continue;
        }
        for (const auto& e : ListElements(root.Get()))
            if (e.type == STGTY_STREAM) (void)ReadStream(root.Get(), e.name.c_str());
    }
}

TEST_F(StorageTest, ABrokenStreamLeavesTheRestReadable) {
    const std::string path = PathOf("broken.cat");
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "Good", "good bytes"), S_OK);
        // 8192 bytes are above the mini stream limit, so the start sector in this entry refers to
        // the ordinary allocation table, and spoiling it leaves the short "Good" alone.
        ASSERT_EQ(WriteStream(root.Get(), "Bad", std::string(8192, 'B')), S_OK);
    }
    // Point the directory entry of "Bad" at a sector far beyond the file.
    std::string bytes = ReadBytes(path);
    // Directory names are stored as UTF-16 little endian with a terminator, which makes 8 bytes
    // for three letters. The length is given because the literal contains zero bytes.
    const std::string entryName("B\0a\0d\0\0\0", 8);
    const auto at = bytes.find(entryName);
    ASSERT_NE(at, std::string::npos);
    // Directory entries are 128 bytes long and aligned, and the name comes first. A hit elsewhere
    // would be stream data, not an entry.
    ASSERT_EQ(at % 128, 0u);
    // The start sector is at 0x74 of the entry. The four bytes read as 0x0FFFFFF0 in little
    // endian; replacing four by four keeps the offsets behind them.
    bytes.replace(at + 0x74, 4, std::string("\xF0\xFF\xFF\x0F", 4));
    WriteBytes(path, bytes);

    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxRW, nullptr, 0, root.Put()), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "Good"), "good bytes");
    // ReadStream answers a failure as text; 80030109 is STG_E_DOCFILECORRUPT. The open itself
    // succeeded, so the damage is reported by the stream it concerns.
    EXPECT_EQ(ReadStream(root.Get(), "Bad"), "<error 80030109>");
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);  // nothing changed yet
    ASSERT_EQ(WriteStream(root.Get(), "Good", "changed"), S_OK);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_DOCFILECORRUPT);  // cannot carry the broken stream over
    // The failed commit leaves the transaction usable: once the unreadable stream is dropped, the
    // same root commits the change to "Good".
    ASSERT_EQ(root->DestroyElement("Bad"), S_OK);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

TEST_F(StorageTest, FailedCommitKeepsTheOldFile) {
    const std::string path = PathOf("keep.cat");
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "S", "committed"), S_OK);
    }
    // Taken after the block has released the root, when the first version is completely on disk.
    const std::string before = ReadBytes(path);

    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxRW, nullptr, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "S", "changed"), S_OK);
    // The hook belongs to no storage object, so it stays in force until it is cleared. Its result
    // becomes the result of the commit, which stands in for a full disk.
    ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
    // EXPECT, not ASSERT: a failed ASSERT would leave the test before the hook is cleared, and
    // later commits in this process would fail too.
    EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
    ZelStorageSetCommitHook(nullptr);

    EXPECT_EQ(ReadBytes(path), before);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left behind

    // The changes are still there and a later commit succeeds.
    EXPECT_EQ(ReadStream(root.Get(), "S"), "changed");
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // The reopen has to show what is on disk, not what the old root still holds in memory.
    root.Reset();
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "S"), "changed");
}

TEST_F(StorageTest, ReadOnlyFileRefusesWriteAccess) {
    const std::string path = MakeSample(*this, PathOf("locked.cat"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ZelComPtr<IStorage> root;
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxRW, nullptr, 0, root.Put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    // The reader goes first, so that the refusal below comes from the file's permissions and not
    // from a share conflict.
    root.Reset();
    // The directory is writable, so the file could be replaced by name. Creating over it is
    // refused all the same, because the file itself may not be written.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), STG_E_ACCESSDENIED);
}

TEST_F(StorageTest, OpenModeChecks) {
    const std::string path = MakeSample(*this, PathOf("modes.cat"));
    ZelComPtr<IStorage> root;
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_DENY_WRITE, nullptr, 0, root.Put()),
              STG_E_INVALIDFLAG);  // a direct writer must be exclusive
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY | STGM_READWRITE, nullptr, 0, root.Put()),
              STG_E_INVALIDFLAG);
    // Deleting on release belongs to creating a file. Opening with it is a wrong function, not a
    // wrong combination of flags, hence the other code.
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR | STGM_DELETEONRELEASE, nullptr, 0, root.Put()),
              STG_E_INVALIDFUNCTION);
    // The access values are 0, 1 and 2 for read, write and both; 3 is none of them.
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, 3, nullptr, 0, root.Put()), STG_E_INVALIDFLAG);
    EXPECT_EQ(StgOpenStorage(nullptr, nullptr, kTxR, nullptr, 0, root.Put()), STG_E_INVALIDNAME);

    // Excluded elements open empty.
    char small[] = "Small";
    // The list of excluded names ends with a null pointer. Its entries are not const, so the name
    // is a local array and not a literal.
    char* snb[] = {small, nullptr};
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, snb, 0, root.Put()), S_OK);
    // An empty text and not an error text: the stream still exists, just without its bytes, while
    // "Big" is untouched.
    EXPECT_EQ(ReadStream(root.Get(), "Small"), "");
    EXPECT_EQ(ReadStream(root.Get(), "Big"), std::string(20000, 'q'));
}

}  // namespace
