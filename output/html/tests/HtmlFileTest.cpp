// The files of a run: written here or on the queue's thread, small or too
// large to hold whole, each holds the text with CR LF line ends; a queued
// file that cannot be made fails the queue's finish. The run's temporary
// folder moves a file with a new name early and takes it back when the run
// does not commit; a folder that holds only the run's own files is taken
// over whole, its earlier files removed at the commit or soon after it (an
// empty one at once).
#include "output/html/HtmlFile.h"
#include "output/html/HtmlFileQueue.h"
#include "output/instances/HtmlOutput.h"

#include "HtmlTestSupport.h"

#include "OutputFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text as it is written to the stream: lines of the given length.
std::string Lines(size_t nLines, size_t nLength) {
    std::string text;
    for (size_t n = 0; n < nLines; ++n) text += std::string(nLength, static_cast<char>('a' + n % 26)) + "\n";
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

TEST(HtmlFileTest, EveryFileHoldsItsTextWithCrLfLineEnds) {
    const fs::path folder = htmltest::NewFolder("files");
    // A line longer than the stream's buffer, written whole.
    const std::string longLine = Lines(3, 10) + std::string(70000, 'x') + "\n\n" + Lines(3, 10);
    struct Case {
        const char* name;
        bool bQueued;
        std::string text;
        bool bWhole = false;  // in one write, not in pieces
    } cases[] = {
        {"empty.htm", true, ""},
        {"small.htm", true, Lines(3, 10)},
        {"small-here.htm", false, Lines(3, 10)},
        // Past the stream's buffer, and past what the queue holds whole.
        {"page.htm", true, Lines(2000, 60)},
        {"large.htm", true, Lines(30000, 60) + "no line end"},
        {"large-here.htm", false, Lines(30000, 60)},
        {"page-whole.htm", true, Lines(2000, 60), true},
        {"long-line.htm", true, longLine, true},
        {"long-line-here.htm", false, longLine, true},
    };
    HtmlFileQueue queue;
    HtmlFile queued;
    queued.SetQueue(&queue);
    HtmlFile here;
    for (const Case& c : cases) {
        HtmlFile& file = c.bQueued ? queued : here;
        file.Open(folder / c.name);
        if (c.bWhole) file.Stream() << c.text;
        // Written in pieces of several sizes, as the writers do.
        for (size_t at = 0; !c.bWhole && at < c.text.size(); at += 7) {
            if (at % 2 == 0)
                file.Stream() << c.text.substr(at, 7);
            else
                for (char ch : c.text.substr(at, 7)) file.Stream().put(ch);
        }
        file.Close();
    }
    queue.Finish();
    for (const Case& c : cases) EXPECT_EQ(htmltest::ReadFile(folder / c.name), WithCrLf(c.text)) << c.name;
    fs::remove_all(folder);
}

// The memory of every file the queue wrote comes back for the next files,
// up to as much as the queue holds (the writing thread frees none of it):
// a run of many pages allocates a page's text a few times, not once a page.
TEST(HtmlFileTest, TheQueueHandsBackTheTextOfEveryWrittenFileUpToItsBound) {
    const fs::path folder = htmltest::NewFolder("spare");
    const std::string page = Lines(200, 60);
    const size_t nBound = (2u << 20) / page.size();
    for (const size_t nFiles : {size_t{40}, 4 * nBound}) {
        HtmlFileQueue queue;
        for (size_t n = 0; n < nFiles; ++n) queue.Write(folder / ("p" + std::to_string(n) + ".htm"), std::string(page));
        queue.Finish();
        EXPECT_EQ(htmltest::ReadFile(folder / "p0.htm"), page);
        size_t nReturned = 0;
        for (;;) {
            const std::string text = queue.TakeBuffer();
            if (text.capacity() < page.size()) break;
            EXPECT_TRUE(text.empty());
            ++nReturned;
        }
        if (nFiles < nBound)
            EXPECT_EQ(nReturned, nFiles);
        else
            EXPECT_EQ(nReturned, nBound);
    }
    fs::remove_all(folder);
}

TEST(HtmlFileTest, AQueuedFileThatCannotBeMadeFailsTheFinishAndTheNextWrite) {
    const fs::path missing = htmltest::NewFolder("queue") / "missing";
    HtmlFileQueue queue;
    HtmlFile file;
    file.SetQueue(&queue);
    file.Open(missing / "a.htm");
    file.Stream() << "text\n";
    file.Close();
    try {
        queue.Finish();
        ADD_FAILURE() << "a file in a missing folder was reported written";
    } catch (const HtmlException& e) {
        EXPECT_EQ(e.GetCode(), HTML_ERROR_FILE);
        EXPECT_NE(std::string(e.what()).find("a.htm"), std::string::npos) << e.what();
    }
    file.Open(missing / "b.htm");
    EXPECT_THROW(file.Close(), HtmlException);
    fs::remove_all(missing.parent_path());
}

using Files = std::map<std::string, std::string>;

// A folder of the run's files: "old.htm" of an earlier run, and the new
// files moved early where they may be.
void WriteRun(OutputTempFolder& run) {
    for (const char* pName : {"old.htm", "new1.htm", "new2.htm", "main.htm"})
        std::ofstream(run.GetPath() / pName) << "new " << pName;
    ASSERT_TRUE(run.ListTarget());
    for (const char* pName : {"old.htm", "new1.htm", "new2.htm"}) run.MoveNewFile(pName);
}

TEST(OutputTempFolderTest, NewFilesMoveEarlyAndGoAgainUnlessTheRunCommits) {
    const fs::path folder = htmltest::NewFolder("early");
    std::ofstream(folder / "old.htm") << "earlier";
    {
        OutputTempFolder run(folder, "main", "test");
        ASSERT_TRUE(run.IsOpen());
        WriteRun(run);
        // Only the new names are in place; what they would replace waits.
        const Files during = htmltest::FolderFiles(folder);
        EXPECT_EQ(during.at("new1.htm"), "new new1.htm");
        EXPECT_EQ(during.at("old.htm"), "earlier");
        EXPECT_EQ(during.count("main.htm"), 0u);
        // A file put in the place of a moved one meanwhile is not the run's.
        fs::remove(folder / "new2.htm");
        std::ofstream(folder / "new2.htm") << "someone else's";
    }
    EXPECT_EQ(htmltest::FolderFiles(folder), (Files{{"old.htm", "earlier"}, {"new2.htm", "someone else's"}}));
    fs::remove(folder / "new2.htm");
    {
        OutputTempFolder run(folder, "main", "test");
        WriteRun(run);
        std::string error;
        ASSERT_TRUE(run.Commit("main.htm", error)) << error;
    }
    EXPECT_EQ(htmltest::FolderFiles(folder), (Files{{"old.htm", "new old.htm"},
                                                    {"new1.htm", "new new1.htm"},
                                                    {"new2.htm", "new new2.htm"},
                                                    {"main.htm", "new main.htm"}}));
    fs::remove_all(folder);
}

// The folder's inode: a folder taken over whole is another folder.
ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in the folder beside the target, hidden ones included (a run
// leaves none of its own there).
size_t EntriesIn(const fs::path& folder) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

// A folder that holds nothing but files the run writes again (an empty one,
// the earlier run of the same publish) becomes the run's folder in one
// exchange, with its permissions; the new files and the replaced ones are
// all there at once, and nothing of the old folder is left beside it. A
// folder with another file, or reached through a link, gets the files one
// by one and stays the folder it was; a read-only file of the earlier run
// refuses the run either way.
TEST(OutputTempFolderTest, AFolderOfOnlyTheRunsOwnFilesIsTakenOverWhole) {
    const fs::path parent = htmltest::NewFolder("whole");
    const fs::path folder = parent / "site";
    const auto publish = [&](const fs::path& target, const std::vector<std::string>& names, std::string& error) {
        OutputTempFolder run(target, "main", "test");
        EXPECT_TRUE(run.IsOpen());
        for (const std::string& name : names) std::ofstream(run.GetPath() / name) << "new " << name;
        EXPECT_TRUE(run.ListTarget());
        for (const std::string& name : names) run.MoveNewFile(name);
        return run.Commit("main.htm", error);
    };
    std::string error;
    // An empty folder, then the earlier run with one file more (moved early).
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0750));
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"main.htm", "b1.htm"}, std::vector<std::string>{"main.htm", "b1.htm", "b2.htm"}}) {
        const ino_t before = Inode(folder);
        ASSERT_TRUE(publish(folder, names, error)) << error;
        EXPECT_NE(Inode(folder), before);
        EXPECT_EQ(Mode(folder), 0750u);
        Files expected;
        for (const std::string& name : names) expected[name] = "new " + name;
        EXPECT_EQ(htmltest::FolderFiles(folder), expected);
        EXPECT_EQ(EntriesIn(folder), names.size());
        EXPECT_EQ(EntriesIn(parent), 1u);
    }
    // A read-only page of the earlier run refuses the run: nothing changes.
    fs::permissions(folder / "b1.htm", fs::perms::owner_read);
    const ino_t kept = Inode(folder);
    EXPECT_FALSE(publish(folder, {"main.htm", "b1.htm"}, error));
    EXPECT_NE(error.find("b1.htm"), std::string::npos) << error;
    EXPECT_EQ(Inode(folder), kept);
    EXPECT_EQ(htmltest::FolderFiles(folder).at("b2.htm"), "new b2.htm");
    fs::permissions(folder / "b1.htm", fs::perms(0644));
    // Another file in the folder: it stays, and so does the folder.
    std::ofstream(folder / "notes.txt") << "kept";
    ASSERT_TRUE(publish(folder, {"main.htm", "b1.htm"}, error)) << error;
    EXPECT_EQ(Inode(folder), kept);
    EXPECT_EQ(htmltest::FolderFiles(folder),
              (Files{{"main.htm", "new main.htm"}, {"b1.htm", "new b1.htm"}, {"b2.htm", "new b2.htm"},
                     {"notes.txt", "kept"}}));
    // A link to a folder stays the link, the files go into its folder.
    const fs::path linked = parent / "linked";
    fs::create_directory(linked);
    fs::create_directory_symlink(linked, parent / "link");
    ASSERT_TRUE(publish(parent / "link", {"main.htm"}, error)) << error;
    EXPECT_TRUE(fs::is_symlink(parent / "link"));
    EXPECT_EQ(htmltest::FolderFiles(linked), (Files{{"main.htm", "new main.htm"}}));
}

// Over an earlier run of many files the new files are in place when the
// commit returns, and the old folder with every earlier file goes soon
// after, by a process the commit does not wait for.
TEST(OutputTempFolderTest, TheEarlierFilesOfAFolderTakenOverWholeGoAfterTheCommit) {
    const fs::path parent = htmltest::NewFolder("after");
    const fs::path folder = parent / "site";
    fs::create_directory(folder);
    std::vector<std::string> names{"main.htm"};
    for (int n = 1; n <= 300; ++n) names.push_back("b" + std::to_string(n) + ".htm");
    for (const std::string& name : names) std::ofstream(folder / name) << "old " << name;
    {
        OutputTempFolder run(folder, "main", "test", OutputTempFolder::OldFiles::RemovedAfterCommit);
        ASSERT_TRUE(run.IsOpen());
        for (const std::string& name : names) std::ofstream(run.GetPath() / name) << "new " << name;
        ASSERT_TRUE(run.ListTarget());
        std::string error;
        ASSERT_TRUE(run.Commit("main.htm", error)) << error;
    }
    const Files files = htmltest::FolderFiles(folder);
    ASSERT_EQ(files.size(), names.size());
    for (const std::string& name : names) EXPECT_EQ(files.at(name), "new " + name);
    for (int n = 0; n < 200 && EntriesIn(parent) != 1; ++n) ::usleep(50000);
    EXPECT_EQ(EntriesIn(parent), 1u);
}

// A first publish into an empty folder leaves an empty folder behind the
// exchange: it is gone when the commit returns, and no process was started
// to remove it.
TEST(OutputTempFolderTest, TheEmptyFolderOfAFirstRunGoesAtTheCommitWithoutAProcess) {
    const fs::path parent = htmltest::NewFolder("first");
    const fs::path folder = parent / "site";
    fs::create_directory(folder);
    static volatile sig_atomic_t nChildren = 0;
    struct sigaction counting {}, before {};
    counting.sa_handler = [](int) { nChildren = nChildren + 1; };
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(::sigaction(SIGCHLD, &counting, &before), 0);
    nChildren = 0;
    {
        OutputTempFolder run(folder, "main", "test", OutputTempFolder::OldFiles::RemovedAfterCommit);
        ASSERT_TRUE(run.IsOpen());
        std::ofstream(run.GetPath() / "main.htm") << "new";
        ASSERT_TRUE(run.ListTarget());
        std::string error;
        ASSERT_TRUE(run.Commit("main.htm", error)) << error;
    }
    EXPECT_EQ(EntriesIn(parent), 1u);
    EXPECT_EQ(nChildren, 0);
    ::sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(htmltest::FolderFiles(folder), (Files{{"main.htm", "new"}}));
}

}  // namespace
