// Files written here are ordinary compound files: another reader (Python's
// olefile) lists their streams and reads their bytes.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "StorageTestSupport.h"

namespace {

// Runs python3 with the script and the file as arguments (no shell) and
// answers what it printed, or nothing when it failed.
bool RunPython(const std::string& script, const std::string& file, std::string& out) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Standard output goes into the pipe and standard error stays as it is, so a Python
        // traceback shows up in the test's own output.
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        execl("/usr/bin/python3", "python3", "-c", script.c_str(), file.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. Unlike exit, _exit does not run the parent's exit
        // handlers or flush its copied buffers in the child.
        _exit(127);
    }
    // The parent has to drop its copy of the writing end, or the read loop would never see the end
    // of the output.
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) out.append(buf.data(), static_cast<std::size_t>(n));
    close(pipefd[0]);
    int status = 0;
    // Waiting comes after the pipe is drained. The other way round, a child that had filled the
    // pipe would block while the parent waits for it.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(StorageTest, OlefileReadsWhatWeWrite) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3";
    std::string probe;
    // The import alone decides whether to skip, so a later failure of the real script counts as a
    // failed test.
    if (!RunPython("import olefile", "", probe)) GTEST_SKIP() << "python3-olefile is not installed";

    const std::string path = PathOf("interop.cat");
    std::string big(9000, '\0');
    // The bytes run through all 256 values, since 7 and 256 share no factor: byte 37 is 259 - 256
    // = 3. The script computes the same formula, so misplaced bytes would be noticed.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    {
        ZelComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, root.Put()), S_OK);
        ASSERT_EQ(WriteStream(root.Get(), "Header", "catalog header"), S_OK);
        ZelComPtr<IStorage> contents;
        ASSERT_EQ(root->CreateStorage("Contents", kCreate, 0, 0, contents.Put()), S_OK);
        ASSERT_EQ(WriteStream(contents.Get(), "Folders", big), S_OK);
        contents.Reset();
        // The root is transacted, so without this commit the streams would be gone on release.
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }

    const std::string script =
        "import sys, olefile\n"
        "assert olefile.isOleFile(sys.argv[1])\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "for entry in sorted('/'.join(e) for e in ole.listdir(streams=True, storages=True)):\n"
        "    print(entry)\n"
        "print(ole.openstream('Header').read().decode())\n"
        "data = ole.openstream(['Contents', 'Folders']).read()\n"
        "print(len(data), all(data[i] == (i * 7) % 256 for i in range(len(data))))\n";
    std::string out;
    ASSERT_TRUE(RunPython(script, path, out)) << out;
    // Sorted by text, a storage comes right before its own children. The last line confirms both
    // the length and every byte of the pattern.
    EXPECT_EQ(out, "Contents\nContents/Folders\nHeader\ncatalog header\n9000 True\n");
}

}  // namespace
