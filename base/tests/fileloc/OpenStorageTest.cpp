// Opening compound files with retries. A second process holds the file: open
// for writing (the opener falls back to a read-only snapshot) or in the middle
// of replacing it (the opener retries as often as the preference says).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileLocTestSupport.h"
#include "OpenStorage.h"
#include "StorageTestHooks.h"
#include "ZelTextIds.h"

namespace {

// Leaves a committed compound file on disk with one stream in it. The ASSERT macros return from
// the function they stand in, which is why this helper has to stay void.
void MakeCompoundFile(const std::string& path) {
    IStorage* pStorage = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage), S_OK);
    IStream* pStream = nullptr;
    // The snapshot test opens this stream by the same name to show that it sees the saved state,
    // so the two names must stay equal.
    ASSERT_EQ(pStorage->CreateStream("Header", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream),
              S_OK);
    pStream->Write("hdr", 3, nullptr);
    pStream->Release();
    ASSERT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    pStorage->Release();
}

// Another process that opens the file for writing (deny write) and holds it
// until told to let go; with bReplace it holds it while it replaces the file
// (in the middle of its commit).
class HoldingProcess {
public:
    // Forks the child and returns only when it has reported over the pipe, so a test never races
    // with the child's opening of the file. RunChild does not return, so only the parent goes on
    // after the if.
    HoldingProcess(const std::string& path, bool bReplace) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid == 0) {
            // Each side closes the pipe ends it does not use. Otherwise a process would hold a
            // write end of the pipe it reads from, and its read would block instead of ending when
            // the other process is gone.
            close(toChild[1]);
            close(fromChild[0]);
            RunChild(path, bReplace, toChild[0], fromChild[1]);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_toChild = toChild[1];
        m_fromChild = fromChild[0];
        char state = 0;
        // Three outcomes: 'R' means the file is held, 'F' means the child could not hold it, and a
        // read of 0 bytes means the child ended without a word. Only the first gives Ready().
        m_bReady = read(m_fromChild, &state, 1) == 1 && state == 'R';
    }
    ~HoldingProcess() {
        // A child that already ended must not take this process with it.
        struct sigaction ignore {};
        struct sigaction previous {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
        const char go = 'G';
        // With SIGPIPE ignored, a write to a pipe without a reader returns -1 instead of ending
        // the process. The kill makes sure that the waitpid below does not wait for a child that
        // was never told to go.
        if (write(m_toChild, &go, 1) != 1) kill(m_pid, SIGKILL);
        sigaction(SIGPIPE, &previous, nullptr);
        close(m_toChild);
        close(m_fromChild);
        int status = 0;
        // Waiting does more than reap the child: afterwards its commit and release are done, so
        // the test may open the file and count on the result.
        waitpid(m_pid, &status, 0);
    }
    bool Ready() const { return m_bReady; }

private:
    // Leaves by _exit on every path, so the forked copy of the test program runs no exit handlers
    // and no further tests. Exit code 1 means the file could not be held, 2 that this could not be
    // reported, and 3 that the handshake broke. The parent goes by the state byte, not by these
    // codes.
    [[noreturn]] static void RunChild(const std::string& path, bool bReplace, int in, int out) {
        IStorage* pStorage = nullptr;
        HRESULT hr = StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                                    nullptr, 0, &pStorage);
        auto signalAndWait = [in, out]() {
            const char ready = 'R';
            char go = 0;
            if (write(out, &ready, 1) != 1 || read(in, &go, 1) != 1) _exit(3);
        };
        if (FAILED(hr)) {
            const char failed = 'F';
            if (write(out, &failed, 1) != 1) _exit(2);
            _exit(1);
        }
        if (bReplace) {
            bool bPaused = false;
            // The hook runs inside Commit and blocks there until the parent says go, which keeps
            // the file in the middle of its replacement. S_OK then lets the commit carry on.
            ZelStorageSetCommitHook([&](const std::string&) {
                bPaused = true;
                signalAndWait();
                return S_OK;
            });
            IStream* pStream = nullptr;
            // Gives the commit a change to write, and the retry test looks for this stream
            // afterwards. STGM_CREATE lets a later round replace the stream an earlier one
            // committed.
            if (SUCCEEDED(pStorage->CreateStream("More", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                                 &pStream)))
                pStream->Release();
            pStorage->Commit(STGC_DEFAULT);
            // Commit came back without calling the hook, so the parent is still blocked in its
            // constructor. The 'F' ends that wait with Ready() false.
            if (!bPaused) {
                const char failed = 'F';
                if (write(out, &failed, 1) != 1) _exit(2);
                _exit(1);
            }
        } else {
            signalAndWait();
        }
        pStorage->Release();
        _exit(0);
    }

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    bool m_bReady = false;
};

class OpenStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = tree.Path("shared.zmc");
        MakeCompoundFile(path);
        // Collects the length of each pause the openers ask for, so tests can check both how many
        // there were and how long.
        ZelSetStorageRetryPauseHook([this](DWORD dw) { pauses.push_back(dw); });
    }
    void TearDown() override {
        // Both hooks outlive a single test, while the lambdas refer to the fixture or to a loop
        // variable. They are replaced here, before those objects go away.
        ZelSetStorageRetryPauseHook({});
        ZelSetStgOpenFunction({});
    }
    // nCount is the number of further tries after the first, so 0 means a single try. Both numbers
    // are stored as text.
    void SetRetries(int nCount, int nDelay) {
        SetPreference(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_COUNT, std::to_string(nCount));
        SetPreference(IDS_SECTION_OPTIONS, IDS_KEY_STORAGE_RETRY_DELAY, std::to_string(nDelay));
    }

    TempTree tree;
    std::string path;
    std::vector<DWORD> pauses;
};

TEST_F(OpenStorageTest, FreeFileOpensDenyWrite) {
    ZelErrorInfo error;
    IStorage* pStorage = nullptr;
    EXPECT_EQ(OpenStorageWithRetry(path.c_str(), nullptr, nullptr, 0, &pStorage, &error), S_OK);
    ASSERT_NE(pStorage, nullptr);
    EXPECT_FALSE(error.IsSet());
    // Deny write: a writer elsewhere is refused while it is open.
    IStorage* pWriter = nullptr;
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE, nullptr,
                             0, &pWriter),
              STG_E_SHAREVIOLATION);
    pStorage->Release();
    EXPECT_TRUE(pauses.empty());
}

TEST_F(OpenStorageTest, MissingFileFailsAtOnce) {
    // Three retries are allowed here, so the empty pause list below proves that a missing file is
    // not retried, rather than that retrying was switched off.
    SetRetries(3, 1);
    ZelErrorInfo error;
    IStorage* pStorage = nullptr;
    const std::string missing = tree.Path("missing.zmc");
    EXPECT_EQ(OpenStorageWithRetry(missing.c_str(), nullptr, nullptr, 0, &pStorage, &error), STG_E_FILENOTFOUND);
    EXPECT_EQ(pStorage, nullptr);
    EXPECT_EQ(error.kind, int(ZelErrorInfo::storageError));
    EXPECT_EQ(error.code, STG_E_FILENOTFOUND);
    EXPECT_EQ(error.messageId, IDS_STORAGE_FILE_NOT_FOUND);
    EXPECT_TRUE(pauses.empty());
    // Without a record of the caller's it fails just the same.
    EXPECT_EQ(OpenStorageWithRetry(missing.c_str(), nullptr, nullptr, 0, &pStorage, nullptr), STG_E_FILENOTFOUND);
}

TEST_F(OpenStorageTest, FileOpenForWritingElsewhereOpensAsSnapshot) {
    HoldingProcess writer(path, false);
    ASSERT_TRUE(writer.Ready());
    ZelErrorInfo error;
    error.kind = 7;  // cleared when the share violation turns into a snapshot
    IStorage* pStorage = nullptr;
    EXPECT_EQ(OpenStorageWithRetry(path.c_str(), nullptr, nullptr, 0, &pStorage, &error), S_OK);
    ASSERT_NE(pStorage, nullptr);
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(error.messageId, 0u);
    EXPECT_TRUE(pauses.empty());
    // The snapshot reads the last saved state and cannot be written.
    IStream* pStream = nullptr;
    ASSERT_EQ(pStorage->OpenStream("Header", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream), S_OK);
    pStream->Release();
    EXPECT_TRUE(FAILED(pStorage->CreateStream("New", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                              &pStream)));
    pStorage->Release();
}

TEST_F(OpenStorageTest, FileBeingReplacedIsRetriedAsConfigured) {
    // Each try of the retrying opener runs the inner opener, which retries on
    // its own: (count + 1) x (count + 1) tries, one pause before each but the
    // first.
    struct RetryCase {
        int count;
        size_t pauses;
    };
    // Traced for count 2: 3 outer tries of 3 inner ones make 9, with 8 pauses between them. Count
    // 1 gives 2 x 2 = 4 tries and 3 pauses, count 0 a single try and none.
    for (const RetryCase& c : {RetryCase{0, 0}, RetryCase{1, 3}, RetryCase{2, 8}}) {
        pauses.clear();
        SetRetries(c.count, 2);
        // Lives for one round only. Its destructor lets the child finish the commit, so the next
        // round's child finds the file free to open for writing.
        HoldingProcess replacer(path, true);
        ASSERT_TRUE(replacer.Ready());
        ZelErrorInfo error;
        IStorage* pStorage = nullptr;
        EXPECT_EQ(OpenStorageWithRetry(path.c_str(), nullptr, nullptr, 0, &pStorage, &error), STG_E_LOCKVIOLATION);
        EXPECT_EQ(pStorage, nullptr);
        EXPECT_EQ(error.kind, int(ZelErrorInfo::storageError));
        EXPECT_EQ(error.code, STG_E_LOCKVIOLATION);
        EXPECT_EQ(error.messageId, IDS_STORAGE_LOCK_VIOLATION);
        EXPECT_EQ(pauses.size(), c.pauses) << "retries " << c.count;
        // The inner and the outer opener both wait for the configured delay, so no pause may
        // differ from the 2 set above.
        for (DWORD dw : pauses) EXPECT_EQ(dw, 2u);
    }
    // Once the other process has finished, the file opens.
    ZelErrorInfo error;
    IStorage* pStorage = nullptr;
    EXPECT_EQ(OpenStorageWithRetry(path.c_str(), nullptr, nullptr, 0, &pStorage, &error), S_OK);
    ASSERT_NE(pStorage, nullptr);
    IStream* pStream = nullptr;
    // "More" is there only if a child's commit ran to its end after the hook. EXPECT instead of
    // ASSERT lets the release of the storage below still happen.
    EXPECT_EQ(pStorage->OpenStream("More", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream), S_OK);
    if (pStream != nullptr) pStream->Release();
    pStorage->Release();
}

TEST_F(OpenStorageTest, RecordIsFilledOnFailureOnly) {
    struct RecordCase {
        HRESULT result;
        bool givesStorage;
        UINT message;  // 0: the record stays as it was
    };
    const RecordCase cases[] = {
        {S_OK, true, 0},
        {STG_S_CONVERTED, true, 0},
        {STG_E_ACCESSDENIED, false, IDS_STORAGE_ACCESS_DENIED},
        {STG_E_MEDIUMFULL, false, IDS_STORAGE_MEDIUM_FULL},
        {STG_E_DOCFILECORRUPT, false, IDS_STORAGE_OTHER},
    };
    for (const RecordCase& c : cases) {
        // Stands in for the system's open function. For the success cases it opens the real file,
        // so the caller gets a storage it can release, but returns the code of the case. If that
        // open fails, E_FAIL makes the comparison below fail.
        ZelSetStgOpenFunction([&](LPCOLESTR name, IStorage*, DWORD, SNB, DWORD, IStorage** pp) {
            if (c.givesStorage)
                return SUCCEEDED(StgOpenStorage(name, nullptr, STGM_PRIORITY, nullptr, 0, pp)) ? c.result : E_FAIL;
            return c.result;
        });
        ZelErrorInfo error;
        IStorage* pStorage = nullptr;
        // The result code must come through unchanged. STG_S_CONVERTED is a success other than
        // S_OK, so the record must depend on success or failure and not on a comparison with S_OK.
        EXPECT_EQ(OpenStorageFile(path.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                  &pStorage, &error),
                  c.result);
        EXPECT_EQ(error.messageId, c.message) << std::hex << c.result;
        EXPECT_EQ(error.IsSet(), c.message != 0);
        if (c.message != 0) {
            EXPECT_EQ(error.code, c.result);
        }
        if (pStorage != nullptr) pStorage->Release();
    }
}

TEST_F(OpenStorageTest, PriorityStorageStaysTheCallers) {
    IStorage* pPriority = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY, nullptr, 0, &pPriority), S_OK);
    ZelErrorInfo error;
    IStorage* pStorage = nullptr;
    // The path is null because the priority storage stands for the file. The Stat call after the
    // release shows that neither opening nor releasing the new storage used up the caller's
    // reference.
    EXPECT_EQ(OpenStorageWithRetry(nullptr, pPriority, nullptr, 0, &pStorage, &error), S_OK);
    ASSERT_NE(pStorage, nullptr);
    pStorage->Release();
    STATSTG st{};
    EXPECT_EQ(pPriority->Stat(&st, STATFLAG_NONAME), S_OK);  // still alive
    pPriority->Release();
}

}  // namespace
