// Share modes between opens of one process and between processes.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "StorageTestHooks.h"
#include "StorageTestSupport.h"

namespace {

class SharingTest : public StorageTest {
protected:
    // The root is released at the end of the function, so each test starts with "v1" on disk and
    // without a lock left from creating the file.
    void SetUp() override {
        StorageTest::SetUp();
        path_ = PathOf("shared.cat");
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path_.c_str(), kCreate, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "S", "v1"), S_OK);
    }

    HRESULT Open(DWORD mode, ZelComPtr<IStorage>& out) {
        return StgOpenStorage(path_.c_str(), nullptr, mode, nullptr, 0, out.Put());
    }

    std::string path_;
};

TEST_F(SharingTest, ConflictsInsideOneProcess) {
    // Each row opens the file twice and names the answer to the second open. A conflict can come
    // from either side: the second may want what the first denies, or deny what the first already
    // uses.
    struct Case {
        DWORD first;
        DWORD second;
        HRESULT expected;
    } cases[] = {
        {kTxRW, kTxRW, STG_E_SHAREVIOLATION},  // second wants write, first denies it
        {kTxRW, kTxR, S_OK},
        {kTxRW, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, STG_E_SHAREVIOLATION},  // first writes
        {kTxRW, STGM_PRIORITY | STGM_READ, S_OK},
        {kTxR, kTxRW, S_OK},
        {kTxR, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_READ, STG_E_SHAREVIOLATION},
        {STGM_READWRITE | STGM_SHARE_EXCLUSIVE, kTxR, STG_E_SHAREVIOLATION},
        {STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STGM_PRIORITY | STGM_READ, STG_E_SHAREVIOLATION},
        {STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, S_OK},
    };
    for (const auto& c : cases) {
        ZelComPtr<IStorage> a, b;
        ASSERT_EQ(Open(c.first, a), S_OK);
        EXPECT_EQ(Open(c.second, b), c.expected) << std::hex << c.first << " then " << c.second;
        b.Reset();
        a.Reset();
        // An exclusive open succeeds only if no lock is left, so this shows that the refused opens
        // clean up after themselves as well. The pointer is released at the end of the round.
        ASSERT_EQ(Open(STGM_READWRITE | STGM_SHARE_EXCLUSIVE, a), S_OK) << "locks released";
    }
}

TEST_F(SharingTest, LocksFollowTheFileAcrossCommits) {
    ZelComPtr<IStorage> writer;
    ASSERT_EQ(Open(kTxRW, writer), S_OK);
    ASSERT_EQ(WriteStream(writer.Get(), "S", "v2"), S_OK);
    ASSERT_EQ(writer->Commit(STGC_DEFAULT), S_OK);  // the file is replaced
    ZelComPtr<IStorage> other;
    // A commit puts a new file under the same name. Had the lock stayed with the old file, this
    // second writer would get in.
    EXPECT_EQ(Open(kTxRW, other), STG_E_SHAREVIOLATION);
    ASSERT_EQ(Open(kTxR, other), S_OK);
    EXPECT_EQ(ReadStream(other.Get(), "S"), "v2");
}

TEST_F(SharingTest, CommitOnlyIfCurrentNoticesAnotherWriter) {
    // Neither side denies anything, so two writers can work on the same file and the last commit
    // decides.
    const DWORD shared = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE;
    ZelComPtr<IStorage> a, b;
    ASSERT_EQ(Open(shared, a), S_OK);
    ASSERT_EQ(Open(shared, b), S_OK);
    ASSERT_EQ(WriteStream(a.Get(), "S", "from a"), S_OK);
    ASSERT_EQ(a->Commit(STGC_ONLYIFCURRENT), S_OK);
    ASSERT_EQ(WriteStream(b.Get(), "S", "from b"), S_OK);
    // The file changed after b was opened, so its starting point is out of date. The failed commit
    // keeps the changes, and the plain commit below writes them.
    EXPECT_EQ(b->Commit(STGC_ONLYIFCURRENT), STG_E_NOTCURRENT);
    EXPECT_EQ(b->Commit(STGC_DEFAULT), S_OK);  // overwrites, as asked
}

TEST_F(SharingTest, ChildProcessHoldingDenyWrite) {
    // One pipe for each direction: the child reports that it holds the file, and the parent tells
    // it when to let go.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ZelComPtr<IStorage> held;
        // The child reports by a single byte, since a failed check in its copy of the test would
        // not reach the parent.
        char ok = SUCCEEDED(Open(STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE, held)) ? 'y' : 'n';
        if (ok == 'y' && FAILED(WriteStream(held.Get(), "S", "child"))) ok = 'n';
        (void)!write(toParent[1], &ok, 1);
        char c;
        (void)!read(toChild[0], &c, 1);
        // Released by hand because _exit runs no destructors. It also skips the rest of the test
        // program, which belongs to the parent.
        held.Reset();
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has the file open, so the conflicts below do not depend on timing.
    ASSERT_EQ(read(toParent[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    ZelComPtr<IStorage> mine;
    EXPECT_EQ(Open(kTxRW, mine), STG_E_SHAREVIOLATION);
    // Reading alone would not clash, but denying write to others does, since the child already
    // writes.
    EXPECT_EQ(Open(STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, mine), STG_E_SHAREVIOLATION);
    // The read-only snapshot still opens and shows the committed state.
    ASSERT_EQ(Open(STGM_PRIORITY | STGM_READ, mine), S_OK);
    // The child's "child" is in its transaction and was not committed.
    EXPECT_EQ(ReadStream(mine.Get(), "S"), "v1");
    mine.Reset();

    (void)!write(toChild[1], "x", 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(Open(kTxRW, mine), S_OK);  // the child's locks went with it
    // The child released its storage without a commit, so its change never reached the file.
    EXPECT_EQ(ReadStream(mine.Get(), "S"), "v1");
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(SharingTest, OpenDuringAnotherProcessCommitIsALockViolation) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Pause the commit between writing the new file and putting it in place.
        ZelStorageSetCommitHook([&](const std::string&) {
            (void)!write(toParent[1], "c", 1);
            // The child stays inside the hook until the parent has tried its open. Returning S_OK
            // then lets the commit go on.
            char c;
            (void)!read(toChild[0], &c, 1);
            return S_OK;
        });
        ZelComPtr<IStorage> held;
        HRESULT hr = Open(STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE, held);
        if (SUCCEEDED(hr)) hr = WriteStream(held.Get(), "S", "child");
        if (SUCCEEDED(hr)) hr = held->Commit(STGC_DEFAULT);
        // The exit code carries the result of the child's open, write and commit to the parent.
        _exit(SUCCEEDED(hr) ? 0 : 1);
    }
    char c = 0;
    // The byte is sent from inside the hook, so once it arrives the commit is known to be halfway
    // through.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ZelComPtr<IStorage> mine;
    // While the child replaces the file, opens are refused for the moment.
    EXPECT_EQ(Open(kTxR, mine), STG_E_LOCKVIOLATION);
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The lock was temporary: with the child gone, the same open succeeds and shows the new
    // content.
    ASSERT_EQ(Open(kTxR, mine), S_OK);
    EXPECT_EQ(ReadStream(mine.Get(), "S"), "child");
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

}  // namespace
