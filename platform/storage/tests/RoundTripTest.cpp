// Writing compound files and reading them back: nested storages, streams,
// transactions, copies, moves and the rules of element names.
#include <algorithm>

#include "StorageTestSupport.h"

namespace {

// All sixteen bytes differ, so a swapped or lost byte changes the value when it is read back.
constexpr CLSID kClass = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST_F(StorageTest, NestedTreeSurvivesCommitAndReopen) {
    const std::string path = PathOf("nested.cat");
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "Header", "header bytes"), S_OK);
        // An octal escape takes at most three digits, so the control character ends before the S.
        // The 5000 bytes exceed the 4096-byte mini stream limit, while "Header" stays below it.
        ASSERT_EQ(WriteStream(root.Get(), "\005SummaryInformation", std::string(5000, 'x')), S_OK);
        ZelComPtr<IStorage> contents;
        ASSERT_EQ(root->CreateStorage("Contents", kCreate, 0, 0, contents.Put()), S_OK);
        ASSERT_EQ(contents->SetClass(kClass), S_OK);
        // The explicit length keeps the leading zero byte; as a plain C string this would be
        // empty.
        ASSERT_EQ(WriteStream(contents.Get(), "Root", std::string("\0\1\2", 3)), S_OK);
        // A stream without bytes still has to come back as an element of its own.
        ASSERT_EQ(WriteStream(contents.Get(), "Empty", ""), S_OK);
        ZelComPtr<IStorage> deeper;
        ASSERT_EQ(contents->CreateStorage("Deeper", kCreate, 0, 0, deeper.Put()), S_OK);
        ASSERT_EQ(WriteStream(deeper.Get(), "Leaf", "leaf"), S_OK);
        // Released from the inside out, so no child is open when the root commits.
        deeper.Reset();
        contents.Reset();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    ASSERT_EQ(StgIsStorageFile(path.c_str()), S_OK);

    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "Header"), "header bytes");
    EXPECT_EQ(ReadStream(root.Get(), "\005SummaryInformation"), std::string(5000, 'x'));
    ZelComPtr<IStorage> contents;
    ASSERT_EQ(OpenChild(root.Get(), "Contents", STGM_READ, contents.Put()), S_OK);
    STATSTG st{};
    // STATFLAG_NONAME asks for no name, so there is no name buffer to free afterwards.
    ASSERT_EQ(contents->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_TRUE(IsEqualGUID(st.clsid, kClass));
    EXPECT_EQ(ReadStream(contents.Get(), "Root"), std::string("\0\1\2", 3));
    EXPECT_EQ(ReadStream(contents.Get(), "Empty"), "");
    ZelComPtr<IStorage> deeper;
    ASSERT_EQ(OpenChild(contents.Get(), "Deeper", STGM_READ, deeper.Put()), S_OK);
    EXPECT_EQ(ReadStream(deeper.Get(), "Leaf"), "leaf");
}

TEST_F(StorageTest, EnumerationGivesTypesAndSizes) {
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(PathOf("e.cat").c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "A", std::string(10, 'a')), S_OK);
    // One stream is far below the mini stream limit and this one far above it. With 512-byte
    // sectors it takes 137 of them, more than the 128 entries that one sector of the allocation
    // table holds.
    ASSERT_EQ(WriteStream(root.Get(), "B", std::string(70000, 'b')), S_OK);
    ZelComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage("S", kCreate, 0, 0, sub.Put()), S_OK);
    sub.Reset();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root.Reset();

    ASSERT_EQ(StgOpenStorage(PathOf("e.cat").c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    auto list = ListElements(root.Get());
    // The order of enumeration is no part of the promise, and the format sorts names by length
    // first. Sorting here makes the indexes below fixed.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "A");
    EXPECT_EQ(list[0].type, STGTY_STREAM);
    EXPECT_EQ(list[0].size, 10u);
    EXPECT_EQ(list[1].size, 70000u);
    EXPECT_EQ(list[2].name, "S");
    EXPECT_EQ(list[2].type, STGTY_STORAGE);
}

TEST_F(StorageTest, RevertDropsChangesAndInvalidatesOpenChildren) {
    const std::string path = PathOf("r.cat");
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "Kept", "v1"), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);

    // Two kinds of change are pending for the revert: new bytes in a committed stream and a stream
    // that was never committed.
    ASSERT_EQ(WriteStream(root.Get(), "Kept", "v2"), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "Dropped", "x"), S_OK);
    ZelComPtr<IStream> open;
    // Opened before the revert, so that its fate can be checked afterwards.
    ASSERT_EQ(root->OpenStream("Kept", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, open.Put()), S_OK);
    ASSERT_EQ(root->Revert(), S_OK);
    char c;
    ULONG got;
    // The stream "Kept" still exists after the revert, but this pointer belongs to the dropped
    // state and stays dead. A caller has to open the stream again.
    EXPECT_EQ(open->Read(&c, 1, &got), STG_E_REVERTED);
    open.Reset();
    EXPECT_EQ(ReadStream(root.Get(), "Kept"), "v1");
    EXPECT_EQ(ListElements(root.Get()).size(), 1u);
    root.Reset();

    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    // The root was released without a further commit, so the file must still show the one commit
    // that was made.
    EXPECT_EQ(ReadStream(root.Get(), "Kept"), "v1");
}

TEST_F(StorageTest, UncommittedChangesAreInvisibleToAnotherReader) {
    const std::string path = PathOf("t.cat");
    ZelComPtr<IStorage> writer;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, writer.Put()), S_OK);
    ASSERT_EQ(WriteStream(writer.Get(), "S", "old"), S_OK);
    ASSERT_EQ(writer->Commit(STGC_DEFAULT), S_OK);
    writer.Reset();

    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxRW, nullptr, 0, writer.Put()), S_OK);
    ASSERT_EQ(WriteStream(writer.Get(), "S", "new"), S_OK);
    {
        // Opened while the writer holds an uncommitted change, and released at the end of the
        // block, before the writer commits.
        ZelComPtr<IStorage> reader;
        ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, reader.Put()), S_OK);
        EXPECT_EQ(ReadStream(reader.Get(), "S"), "old");
    }
    ASSERT_EQ(writer->Commit(STGC_DEFAULT), S_OK);
    // A new open is needed to see the commit; this one starts from the replaced content.
    ZelComPtr<IStorage> reader;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, reader.Put()), S_OK);
    EXPECT_EQ(ReadStream(reader.Get(), "S"), "new");
}

TEST_F(StorageTest, TransactedSubStorageCommitsIntoItsParentOnly) {
    const std::string path = PathOf("sub.cat");
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ZelComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage("Sub", kCreate | STGM_TRANSACTED, 0, 0, sub.Put()), S_OK);
    ASSERT_EQ(WriteStream(sub.Get(), "X", "1"), S_OK);
    sub.Reset();  // released without commit: its change is gone
    ASSERT_EQ(OpenChild(root.Get(), "Sub", STGM_READWRITE | STGM_TRANSACTED, sub.Put()), S_OK);
    // "Sub" itself is there, because creating it was a change to the root. Its stream was a change
    // inside the transaction that was dropped.
    EXPECT_TRUE(ListElements(sub.Get()).empty());
    ASSERT_EQ(WriteStream(sub.Get(), "X", "2"), S_OK);
    // This moves the stream into the root's pending state and not into the file. The root's own
    // commit below takes it to disk; without that, both levels would be lost.
    ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    sub.Reset();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root.Reset();

    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    ASSERT_EQ(OpenChild(root.Get(), "Sub", STGM_READ, sub.Put()), S_OK);
    EXPECT_EQ(ReadStream(sub.Get(), "X"), "2");
}

TEST_F(StorageTest, DirectModeWritesOnFinalRelease) {
    const std::string path = PathOf("direct.zmb");
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
        // No Commit follows. Leaving the block releases the last reference, and in direct mode
        // that writes the file.
        ASSERT_EQ(WriteStream(root.Get(), "Data", "rows"), S_OK);
    }
    ZelComPtr<IStorage> root;
    // A direct open for writing has to be exclusive. That it succeeds also shows that the first
    // root has given up its locks.
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Put()),
              S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "Data"), "rows");
}

TEST_F(StorageTest, NamesAreCaseInsensitiveAndChecked) {
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(PathOf("n.cat").c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "Header", "h"), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "HEADER"), "h");
    // Folding case has to work beyond ASCII as well: the umlaut takes more than one byte in UTF-8,
    // so comparing byte by byte with an ASCII table would miss it.
    ASSERT_EQ(WriteStream(root.Get(), "Übersicht", "u"), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "ÜBERSICHT"), "u");
    EXPECT_EQ(root->DestroyElement("übersicht"), S_OK);

    ZelComPtr<IStream> s;
    // Without STGM_CREATE an existing name is an error, even when it differs in case.
    EXPECT_EQ(root->CreateStream("header", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.Put()),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->CreateStream("header", kCreate, 0, 0, s.Put()), S_OK);  // replaces
    s.Reset();
    // One element is left: "header" took the place of "Header" instead of standing beside it, and
    // the stream with the umlaut was destroyed above.
    EXPECT_EQ(ListElements(root.Get()).size(), 1u);

    // A directory entry has room for 32 UTF-16 units including the terminator, so 31 characters
    // are the longest name and 32 are refused. The other rows are the empty name and the four
    // forbidden characters.
    struct Case {
        const char* name;
        HRESULT hr;
    } cases[] = {
        {"1234567890123456789012345678901", S_OK},
        {"12345678901234567890123456789012", STG_E_INVALIDNAME},
        {"", STG_E_INVALIDNAME},
        {"a/b", STG_E_INVALIDNAME},
        {"a\\b", STG_E_INVALIDNAME},
        {"a:b", STG_E_INVALIDNAME},
        {"a!b", STG_E_INVALIDNAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(root->CreateStream(c.name, kCreate, 0, 0, s.Put()), c.hr) << c.name;
        // Releases the one stream that was created, so each row starts with an empty pointer.
        s.Reset();
    }
    EXPECT_EQ(root->OpenStream("missing", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, s.Put()), STG_E_FILENOTFOUND);
}

TEST_F(StorageTest, ElementsOpenOnceAndNeedExclusiveMode) {
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(PathOf("o.cat").c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "S", "x"), S_OK);
    ZelComPtr<IStream> a, b;
    // Elements inside a storage can be opened only with exclusive sharing; a weaker share mode is
    // a wrong flag, even for reading.
    EXPECT_EQ(root->OpenStream("S", nullptr, STGM_READ | STGM_SHARE_DENY_NONE, 0, a.Put()), STG_E_INVALIDFLAG);
    ASSERT_EQ(root->OpenStream("S", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, a.Put()), S_OK);
    // Opening once applies to the element and not to the spelling: "s" is the stream that is
    // already open as "S".
    EXPECT_EQ(root->OpenStream("s", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, b.Put()), STG_E_ACCESSDENIED);
    // Renaming is refused as well while the stream is open, and works as soon as the pointer is
    // released.
    EXPECT_EQ(root->RenameElement("S", "T"), STG_E_ACCESSDENIED);
    a.Reset();
    EXPECT_EQ(root->RenameElement("S", "T"), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "T"), "x");
}

TEST_F(StorageTest, ReadOnlyOpenRefusesChanges) {
    const std::string path = PathOf("ro.cat");
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "S", "x"), S_OK);
    }
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTxR, nullptr, 0, root.Put()), S_OK);
    ZelComPtr<IStream> s;
    // A storage opened for reading passes its limit on to its elements: creating, opening for
    // writing and destroying are all refused with the same code.
    EXPECT_EQ(root->CreateStream("N", kCreate, 0, 0, s.Put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->OpenStream("S", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, s.Put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->DestroyElement("S"), STG_E_ACCESSDENIED);
    ASSERT_EQ(root->OpenStream("S", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, s.Put()), S_OK);
    ULONG n;
    // The stream was opened for reading, so the write is refused at the stream itself.
    EXPECT_EQ(s->Write("y", 1, &n), STG_E_ACCESSDENIED);
}

TEST_F(StorageTest, CopyToMergesWholeTreeIntoAnotherFile) {
    ZelComPtr<IStorage> src, dst;
    ASSERT_EQ(StgCreateDocfile(PathOf("src.cat").c_str(), kCreate | STGM_TRANSACTED, 0, src.Put()), S_OK);
    // The class of the root is part of what CopyTo carries over; it is checked at the end on the
    // reopened target.
    ASSERT_EQ(src->SetClass(kClass), S_OK);
    ASSERT_EQ(WriteStream(src.Get(), "Top", "top"), S_OK);
    ZelComPtr<IStorage> sub;
    ASSERT_EQ(src->CreateStorage("Sub", kCreate, 0, 0, sub.Put()), S_OK);
    ASSERT_EQ(WriteStream(sub.Get(), "In", "inner"), S_OK);
    sub.Reset();

    ASSERT_EQ(StgCreateDocfile(PathOf("dst.cat").c_str(), kCreate | STGM_TRANSACTED, 0, dst.Put()), S_OK);
    // The target overlaps the source on purpose: "Top" exists in both with different bytes, and
    // "Sub" exists in both with different streams.
    ASSERT_EQ(WriteStream(dst.Get(), "Top", "old"), S_OK);
    ASSERT_EQ(dst->CreateStorage("Sub", kCreate, 0, 0, sub.Put()), S_OK);
    ASSERT_EQ(WriteStream(sub.Get(), "Other", "kept"), S_OK);
    sub.Reset();

    // No exclusions, so everything is copied. A stream of the same name is replaced, while a
    // storage of the same name is merged, which is why "Other" survives. The source was not
    // committed, so it is its pending state that is copied.
    ASSERT_EQ(src->CopyTo(0, nullptr, nullptr, dst.Get()), S_OK);
    // The copy lands in the target's transaction and reaches the disk with this commit.
    ASSERT_EQ(dst->Commit(STGC_DEFAULT), S_OK);
    dst.Reset();
    ASSERT_EQ(StgOpenStorage(PathOf("dst.cat").c_str(), nullptr, kTxR, nullptr, 0, dst.Put()), S_OK);
    EXPECT_EQ(ReadStream(dst.Get(), "Top"), "top");
    ASSERT_EQ(OpenChild(dst.Get(), "Sub", STGM_READ, sub.Put()), S_OK);
    EXPECT_EQ(ReadStream(sub.Get(), "In"), "inner");
    EXPECT_EQ(ReadStream(sub.Get(), "Other"), "kept");
    STATSTG st{};
    ASSERT_EQ(dst->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_TRUE(IsEqualGUID(st.clsid, kClass));

    // Leaving streams out copies only the storages.
    ZelComPtr<IStorage> third;
    // Without a path the storage gets a temporary file of its own, which goes away on release.
    ASSERT_EQ(StgCreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, 0, third.Put()), S_OK);
    // Excluding the stream interface leaves out "Top", so the storage "Sub" is the single element
    // that arrives.
    ASSERT_EQ(src->CopyTo(1, &IID_IStream, nullptr, third.Get()), S_OK);
    auto list = ListElements(third.Get());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Sub");
}

TEST_F(StorageTest, MoveCopyAndDestroyElements) {
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(PathOf("m.cat").c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "A", "aaa"), S_OK);
    ZelComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage("Sub", kCreate, 0, 0, sub.Put()), S_OK);

    // A move also renames: the stream leaves the root and appears in the other storage under the
    // new name.
    ASSERT_EQ(root->MoveElementTo("A", sub.Get(), "Moved", STGMOVE_MOVE), S_OK);
    // 80030002 is STG_E_FILENOTFOUND in the text form that ReadStream gives to errors.
    EXPECT_EQ(ReadStream(root.Get(), "A"), "<error 80030002>");
    EXPECT_EQ(ReadStream(sub.Get(), "Moved"), "aaa");
    // The opposite direction as a copy, after which the source has to stay readable.
    ASSERT_EQ(sub->MoveElementTo("Moved", root.Get(), "Copy", STGMOVE_COPY), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), "Copy"), "aaa");
    EXPECT_EQ(ReadStream(sub.Get(), "Moved"), "aaa");

    ZelComPtr<IStream> open;
    ASSERT_EQ(sub->OpenStream("Moved", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, open.Put()), S_OK);
    // Destroying is allowed while the stream is open, unlike renaming. The open pointer survives
    // as an object but answers STG_E_REVERTED from then on.
    EXPECT_EQ(sub->DestroyElement("Moved"), S_OK);
    char c;
    ULONG got;
    EXPECT_EQ(open->Read(&c, 1, &got), STG_E_REVERTED);

    // Keeps the storage object alive after sub is reset, so that its behaviour after being
    // destroyed can be tested.
    ZelComPtr<IStorage> stillOpen(sub.Get(), true);
    sub.Reset();
    // The same rule holds for a storage that is still open: the element goes, and later writes
    // through the old pointer are refused.
    EXPECT_EQ(root->DestroyElement("sub"), S_OK);
    EXPECT_EQ(WriteStream(stillOpen.Get(), "X", "x"), STG_E_REVERTED);
    // The name is free at once; a second attempt finds nothing, although the old object still
    // exists.
    EXPECT_EQ(root->DestroyElement("Sub"), STG_E_FILENOTFOUND);
    auto list = ListElements(root.Get());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Copy");
}

TEST_F(StorageTest, StreamSeekSizeCopyAndClone) {
    ZelComPtr<IStream> s;
    ASSERT_EQ(CreateMemoryStream(s.Put()), S_OK);
    ULONG n = 0;
    ASSERT_EQ(s->Write("hello", 5, &n), S_OK);
    LARGE_INTEGER move{};
    ULARGE_INTEGER pos{};
    move.QuadPart = 2;
    // Seeking past the end is allowed: 5 bytes plus 2 gives position 7, and the stream does not
    // grow until something is written there.
    ASSERT_EQ(s->Seek(move, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos.QuadPart, 7u);
    ASSERT_EQ(s->Write("!", 1, &n), S_OK);  // the gap reads as zeros
    // The position is now 8, so moving by -9 would end at -1, before the start, and is refused.
    move.QuadPart = -9;
    EXPECT_EQ(s->Seek(move, STREAM_SEEK_CUR, &pos), STG_E_INVALIDFUNCTION);
    // The origins are 0, 1 and 2; 7 is unknown and gets the same code.
    EXPECT_EQ(s->Seek(move, 7, &pos), STG_E_INVALIDFUNCTION);

    STATSTG st{};
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    // Five letters, two bytes of gap and the exclamation mark.
    EXPECT_EQ(st.cbSize.QuadPart, 8u);

    ZelComPtr<IStream> clone;
    ASSERT_EQ(s->Clone(clone.Put()), S_OK);
    move.QuadPart = 0;
    // A clone has a position of its own. Rewinding it makes the copy below start at the first
    // byte.
    ASSERT_EQ(clone->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
    ZelComPtr<IStream> copy;
    ASSERT_EQ(CreateMemoryStream(copy.Put()), S_OK);
    ULARGE_INTEGER all{}, r{}, w{};
    // The largest possible count means everything up to the end. Both counters must report the 8
    // bytes that were there, not the number asked for.
    all.QuadPart = ~0ull;
    ASSERT_EQ(clone->CopyTo(copy.Get(), all, &r, &w), S_OK);
    EXPECT_EQ(r.QuadPart, 8u);
    EXPECT_EQ(w.QuadPart, 8u);
    // Copying leaves the target's position behind the last byte written, so it has to be rewound
    // before reading.
    ASSERT_EQ(copy->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
    char buf[16] = {};
    // The buffer holds 16 bytes and the stream 8. A short read at the end is still S_OK, so the
    // caller learns the length from n.
    ASSERT_EQ(copy->Read(buf, sizeof buf, &n), S_OK);
    ASSERT_EQ(n, 8u);
    EXPECT_EQ(std::string(buf, 8), std::string("hello\0\0!", 8));

    ULARGE_INTEGER size{};
    size.QuadPart = 2;
    // Cut through the original and measured through the clone.
    ASSERT_EQ(s->SetSize(size), S_OK);
    ASSERT_EQ(clone->Stat(&st, STATFLAG_NONAME), S_OK);  // the clone shares the bytes
    EXPECT_EQ(st.cbSize.QuadPart, 2u);
}

TEST_F(StorageTest, CreateModesForExistingFiles) {
    const std::string path = PathOf("x.cat");
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
    ASSERT_EQ(WriteStream(root.Get(), "S", "x"), S_OK);
    root.Reset();
    // Without STGM_CREATE an existing file is kept and the call fails.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Put()),
              STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
    // With it the old file is replaced by an empty storage, so the earlier stream is gone.
    EXPECT_TRUE(ListElements(root.Get()).empty());
    root.Reset();

    const std::string plain = PathOf("plain.txt");
    FILE* f = fopen(plain.c_str(), "wb");
    fputs("plain text", f);
    fclose(f);
    // Converting keeps the bytes of a foreign file as the stream "CONTENTS" of the new storage.
    // The answer is a success code other than S_OK, so comparing with S_OK would take it for a
    // failure.
    ASSERT_EQ(StgCreateDocfile(plain.c_str(), STGM_CONVERT | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Put()),
              STG_S_CONVERTED);
    EXPECT_EQ(ReadStream(root.Get(), "CONTENTS"), "plain text");
    root.Reset();

    // A temporary file deleted on release.
    const std::string temp = PathOf("temp.rep");
    ASSERT_EQ(StgCreateDocfile(temp.c_str(), kCreate | STGM_TRANSACTED | STGM_DELETEONRELEASE, 0, root.Put()), S_OK);
    // The file is there from the creation on, before any commit, although the storage is
    // transacted.
    EXPECT_TRUE(std::filesystem::exists(temp));
    root.Reset();
    EXPECT_FALSE(std::filesystem::exists(temp));

    // Creating needs write access, so reading alone is a wrong flag. The next call is refused
    // because a direct storage must be exclusive.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READ | STGM_SHARE_EXCLUSIVE, 0, root.Put()),
              STG_E_INVALIDFLAG);
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_NONE, 0, root.Put()),
              STG_E_INVALIDFLAG);
}

TEST_F(StorageTest, WindowsFormPathsAreMapped) {
    // The drive letter is looked up in the environment: with this variable set, Q:\mapped.cat
    // becomes mapped.cat in the test's directory.
    setenv("ZEL_DRIVE_Q", dir_.c_str(), 1);
    ZelComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile("Q:\\mapped.cat", kCreate, 0, root.Put()), S_OK);
    root.Reset();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "mapped.cat"));
    EXPECT_EQ(StgIsStorageFile("Q:\\mapped.cat"), S_OK);
    // The environment belongs to the whole process, so the drive is removed again for the tests
    // that follow.
    unsetenv("ZEL_DRIVE_Q");
}

}  // namespace
