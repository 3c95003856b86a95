/*
 * Checks the path helpers, first on path texts alone, in Windows and POSIX spelling side by side,
 * then on real files in temporary folders. Table tests walk rows of input and expected results and
 * print the row's path or text on failure, because the rows share the same assertions. The disk
 * tests build their files under a TempFolder and pass full paths to the helpers, so results do not
 * depend on the machine. Some tests also change state of the whole process, such as the current
 * folder, an environment variable or an INI value. They set it before the call under test and undo
 * it at their end, as later tests run in the same process.
 */
#include "PathUtils.h"
#include "UtilTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// Drive, folder, name and extension are cut without loss: joined in that order, the four parts
// give back the input in each row.
TEST(PathUtilsTest, SplitsLikeTheRuntimeLibrary) {
    // The extension starts at the last dot behind the last separator. So "a.b.c" splits into "a.b"
    // and ".c", the dot in "dir.x\file" stays in the folder, and ".profile" is all extension with
    // an empty name. Both slashes end a folder: "a/b\c.d" has the folder "a/b\".
    struct Case { const char* path; const char* drive; const char* folder; const char* name; const char* ext; } cases[] = {
        {"C:\\data\\sales.zmr", "C:", "\\data\\", "sales", ".zmr"},
        {"C:sales.zmr", "C:", "", "sales", ".zmr"},
        {"\\\\srv\\share\\a.b.c", "", "\\\\srv\\share\\", "a.b", ".c"},
        {"/home/u/report", "", "/home/u/", "report", ""},
        {"name.", "", "", "name", "."},
        {".profile", "", "", "", ".profile"},
        {"dir.x\\file", "", "dir.x\\", "file", ""},
        {"", "", "", "", ""},
        {"a/b\\c.d", "", "a/b\\", "c", ".d"},
    };
    for (const Case& c : cases) {
        ZelPathParts p = SplitPath(c.path);
        EXPECT_EQ(p.drive, CString(c.drive)) << c.path;
        EXPECT_EQ(p.folder, CString(c.folder)) << c.path;
        EXPECT_EQ(p.name, CString(c.name)) << c.path;
        EXPECT_EQ(p.extension, CString(c.ext)) << c.path;
    }
    // The directory part keeps the drive and the closing separator, and the file name part keeps
    // the extension, so these two also join to the full path.
    EXPECT_EQ(GetDirectoryPart("C:\\a\\b.txt"), CString("C:\\a\\"));
    EXPECT_EQ(GetFileNamePart("C:\\a\\b.txt"), CString("b.txt"));
    EXPECT_EQ(GetExtensionPart("C:\\a\\b.txt"), CString(".txt"));
    // A drive without a slash already counts as a directory part.
    EXPECT_TRUE(HasDirectoryPart("C:b"));
    EXPECT_TRUE(HasDirectoryPart("/b"));
    EXPECT_FALSE(HasDirectoryPart("b.txt"));
    EXPECT_TRUE(EndsWithBackslash("C:\\"));
    EXPECT_FALSE(EndsWithBackslash(""));
    // Only the backslash counts here, although a forward slash separates folders elsewhere in
    // these helpers.
    EXPECT_FALSE(EndsWithBackslash("C:/"));
}

// The folder and drive of the second path are dropped and only its name and extension are put
// behind the first. The result comes back twice, as the return value and in out.
TEST(PathUtilsTest, CombinePath) {
    CString out;
    EXPECT_EQ(CombinePath("C:\\data", "X:\\old\\r.zmr", out), CString("C:\\data\\r.zmr"));
    EXPECT_EQ(out, CString("C:\\data\\r.zmr"));
    // A folder that already ends in a separator gets no second one, and an empty folder gets none
    // at all, which would turn "r.zmr" into a path from the root.
    EXPECT_EQ(CombinePath("C:\\data\\", "r.zmr", out), CString("C:\\data\\r.zmr"));
    EXPECT_EQ(CombinePath("", "C:\\a\\r.zmr", out), CString("r.zmr"));
    // The added separator follows the style of the folder: "/srv/data" is continued with a forward
    // slash.
    EXPECT_EQ(CombinePath("/srv/data", "C:\\a\\r.zmr", out), CString("/srv/data/r.zmr"));
}

TEST(PathUtilsTest, RootsAndNetworkPaths) {
    // A root needs its closing separator, so "C:" and "\\server\share" are not roots while "C:\"
    // and "\\server\share\" are. A UNC path needs a server name directly behind the two
    // backslashes, which rules out "\\" and "\\\x". One more folder behind the share ends the root
    // but not the UNC property.
    struct Case { const char* path; bool unc; bool root; } cases[] = {
        {"C:\\", false, true},
        {"C:", false, false},
        {"\\", false, true},
        {"/", false, true},
        {"C:\\data", false, false},
        {"\\\\server\\share\\", true, true},
        {"\\\\server\\share", true, false},
        {"\\\\server\\share\\dir\\", true, false},
        {"\\\\server", true, false},
        {"\\\\\\x", false, false},
        {"\\\\", false, false},
    };
    for (const Case& c : cases) {
        // Comparing with 0 first turns the result into a bool, so a true result other than 1 would
        // still match.
        EXPECT_EQ(IsUNCPath(c.path) != 0, c.unc) << c.path;
        EXPECT_EQ(IsRootPath(c.path) != 0, c.root) << c.path;
    }

    CString root;
    EXPECT_TRUE(GetRootOfPath("\\\\server\\share\\dir\\file", root));
    EXPECT_EQ(root, CString("\\\\server\\share\\"));
    // The closing backslash is added when the input stops at the share, so the root can be longer
    // than the path it was taken from.
    EXPECT_TRUE(GetRootOfPath("\\\\server\\share", root));
    EXPECT_EQ(root, CString("\\\\server\\share\\"));
    // A marker text shows that a failed call leaves the output alone. A server without a share has
    // no root, with or without a backslash behind it.
    root = "unchanged";
    EXPECT_FALSE(GetRootOfPath("\\\\server", root));
    EXPECT_FALSE(GetRootOfPath("\\\\server\\", root));
    EXPECT_EQ(root, CString("unchanged"));
    EXPECT_TRUE(GetRootOfPath("C:\\data\\x", root));
    EXPECT_EQ(root, CString("C:\\"));
    EXPECT_TRUE(GetRootOfPath("/home/u/x", root));
    EXPECT_EQ(root, CString("/"));
}

TEST(PathUtilsTest, FullPathResolvesDotsAgainstTheCurrentFolder) {
    TempFolder temp;
    CurrentFolderScope cwd(temp.Path());
    // The folder is read back instead of using temp.Path(), as the two texts can differ when the
    // temporary path runs through a symbolic link.
    const CString here = GetCurrentDirectory();
    EXPECT_EQ(GetFullPath(""), here);
    EXPECT_EQ(GetFullPath("a.txt"), here + "/a.txt");
    EXPECT_EQ(GetFullPath("sub/../b.txt"), here + "/b.txt");
    // Worked through from the left: "x" is kept, "." adds nothing, "y" is added and removed again
    // by "..", and "z.txt" follows, which gives "C:\x\z.txt".
    EXPECT_EQ(GetFullPath("C:\\x\\.\\y\\..\\z.txt"), CString("C:\\x\\z.txt"));
    // Two ".." use up "b" and "a"; the third finds nothing left to remove and is dropped at the
    // root.
    EXPECT_EQ(GetFullPath("/a/b/../../.."), CString("/"));
    EXPECT_EQ(GetFullPath("\\\\srv\\share\\a\\..\\..\\b"), CString("\\\\srv\\share\\b"));  // never above the share
    // A path with a drive but no slash is taken from the root of that drive, not from the current
    // folder.
    EXPECT_EQ(GetFullPath("C:a\\b"), CString("C:\\a\\b"));
    // A closing separator survives, so a folder path keeps its form.
    EXPECT_EQ(GetFullPath("C:\\dir\\"), CString("C:\\dir\\"));
    // The short form is the same text: a name with a blank is not shortened.
    EXPECT_EQ(GetShortPath("C:\\Long Name\\x"), CString("C:\\Long Name\\x"));
}

TEST(PathUtilsTest, FilesFoldersAndWildcards) {
    TempFolder temp;
    temp.Write("one.txt", "1");
    temp.Write("two.txt", "2");
    // The extension .dat occurs once, so "*.dat" below has a single match, and this file must
    // outlive the deletion of "*.txt".
    temp.Write("only.dat", "3");
    const std::string folder = temp.Folder("sub");

    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(CString(temp.File("one.txt"))));
    EXPECT_FALSE(FileExists(CString(temp.File("missing.txt"))));
    EXPECT_FALSE(FileExists(CString(folder)));                   // a folder is no file
    EXPECT_FALSE(FileExists(CString(temp.File("*.txt"))));       // two matches
    EXPECT_TRUE(FileExists(CString(temp.File("*.dat"))));        // exactly one
    // The question mark stands for the "e" of one.txt. The name only.dat does not fit, so there is
    // one match again.
    EXPECT_TRUE(FileExists(CString(temp.File("on?.txt"))));
    EXPECT_TRUE(DirectoryExists(CString(folder)));
    // Either separator may close the name of a folder, even a backslash behind a POSIX path.
    EXPECT_TRUE(DirectoryExists(CString(folder + "/")));
    EXPECT_TRUE(DirectoryExists(CString(folder + "\\")));
    EXPECT_FALSE(DirectoryExists(CString(temp.File("one.txt"))));
    EXPECT_TRUE(DirectoryExists("/"));

    EXPECT_TRUE(CanAccessFile(CString(temp.File("one.txt")), 6));
    EXPECT_FALSE(CanAccessFile(CString(temp.File("missing.txt")), 0));
    EXPECT_TRUE(CanCreateTempFileIn(CString(temp.Path())));
    // A missing folder gives false and is not created for the trial.
    EXPECT_FALSE(CanCreateTempFileIn(CString(temp.File("no-such-folder"))));

    // The wildcard is expanded by DeleteFiles: both .txt files go, while only.dat and the folder
    // do not match and stay.
    DeleteFiles(CString(temp.File("*.txt")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("one.txt")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("two.txt")));
    EXPECT_TRUE(std::filesystem::exists(temp.File("only.dat")));
    EXPECT_TRUE(std::filesystem::exists(folder));
}

// The first path is taken out of a command line. Between quotes it is plain text work; without
// quotes a blank may belong to the path or end it, so the files on disk decide.
TEST(PathUtilsTest, ExtractFirstPath) {
    TempFolder temp;
    // The folder is made before the file is written into it. Both names hold a blank, so a cut at
    // the first blank would stop at "my".
    const std::string spaced = temp.Folder("my programs") + "/run it";
    temp.Write("my programs/run it", "#");
    const std::string exact = temp.Write("plain", "#");

    EXPECT_EQ(ExtractFirstPath("  \"C:\\Program Files\\x.exe\" -a -b"), CString("C:\\Program Files\\x.exe"));
    // Without a closing quote the text runs to the end.
    EXPECT_EQ(ExtractFirstPath("\"unterminated path"), CString("unterminated path"));
    // The text has blanks inside the path and behind it. The part that names an existing file is
    // returned, and "first second" is left off.
    EXPECT_EQ(ExtractFirstPath(CString(spaced + " first second")), CString(spaced));
    EXPECT_EQ(ExtractFirstPath(CString(exact)), CString(exact));
    // When no part names a file, the whole text comes back instead of an empty one.
    EXPECT_EQ(ExtractFirstPath("nothing here exists"), CString("nothing here exists"));
    EXPECT_TRUE(FileExistsAtPath(CString("\"" + exact + "\" arg")));
    EXPECT_TRUE(FileExistsAtPath(CString(spaced + " arg")));
    EXPECT_FALSE(FileExistsAtPath("nothing here exists"));

    // The default extension is tried too.
    const std::string lib =
        temp.Write(std::string("helper.") + ZelGetString(IDS_SHARED_LIBRARY_EXTENSION), "");
    // The caller gives "helper" and the file is "helper." plus the platform's library extension.
    // Only this function adds the extension; the plain check on the next line must not find the
    // file.
    EXPECT_TRUE(FileExistsWithDefaultExtension(CString(temp.File("helper"))));
    EXPECT_FALSE(FileExists(CString(temp.File("helper"))));
    (void)lib;
}

TEST(PathUtilsTest, UsableFileNames) {
    TempFolder temp;
    // Names are refused for a wildcard, for an empty name part before the extension, and for
    // length: the third has 260 + 4 = 264 characters even before its folder.
    EXPECT_FALSE(IsUsableFileName(CString(temp.File("a*.txt")), FALSE));
    EXPECT_FALSE(IsUsableFileName(CString(temp.File(".txt")), FALSE));
    EXPECT_FALSE(IsUsableFileName(CString(temp.File(std::string(260, 'n') + ".txt")), FALSE));
    const std::string probe = temp.File("probe.txt");
    // The name is tested by making the file. The second argument decides whether it stays, so the
    // calls on probe depend on their order: the first must find no file, the second leaves one,
    // and the last meets it.
    EXPECT_TRUE(IsUsableFileName(CString(probe), FALSE));
    EXPECT_FALSE(std::filesystem::exists(probe));  // removed again
    EXPECT_TRUE(IsUsableFileName(CString(probe), TRUE));
    EXPECT_TRUE(std::filesystem::exists(probe));   // kept
    EXPECT_TRUE(IsUsableFileName(CString(probe), FALSE));  // exists
    // The file cannot be made because its folder is missing, and the check does not create
    // folders.
    EXPECT_FALSE(IsUsableFileName(CString(temp.File("no/such/folder.txt")), FALSE));
}

TEST(PathUtilsTest, LocateInStandardFolders) {
    TempFolder temp;
    TempFolder windows;
    // Points the Windows folder at a temporary one. The last argument 1 replaces a value that is
    // already set.
    setenv("ZEL_WINDOWS_FOLDER", windows.Path().c_str(), 1);
    const std::string inWindows = windows.Write("shared.ini", "x");
    CString path("C:\\gone\\shared.ini");
    // With FALSE the call succeeds and leaves the path as it was, although C:\gone holds no such
    // file. With TRUE the file name is looked up in the standard folders and the path is replaced
    // by the place found.
    EXPECT_TRUE(LocateInStandardFolders(path, FALSE));
    EXPECT_EQ(path, CString("C:\\gone\\shared.ini"));
    EXPECT_TRUE(LocateInStandardFolders(path, TRUE));
    EXPECT_EQ(path, CString(inWindows));
    // The pattern would match shared.ini in the Windows folder, but wildcards are not searched
    // for.
    CString pattern("C:\\gone\\*.ini");
    EXPECT_FALSE(LocateInStandardFolders(pattern, TRUE));
    CString missing("C:\\gone\\nowhere.ini");
    // A failed search must leave the caller's path as it was.
    EXPECT_FALSE(LocateInStandardFolders(missing, TRUE));
    EXPECT_EQ(missing, CString("C:\\gone\\nowhere.ini"));
    unsetenv("ZEL_WINDOWS_FOLDER");
}

TEST(PathUtilsTest, CompleteReportPath) {
    TempFolder temp;
    // The report folder comes from an INI value, so a bare name can be completed to a known place.
    SetPreferenceIni(IDS_SECTION_DIRECTORIES, ZelGetString(IDS_KEY_REPORT_DIRECTORY),
                  temp.Path().c_str());
    const std::string ext = ZelGetString(IDS_REPORT_EXTENSION);
    CString name("sales");
    EXPECT_TRUE(CompleteReportPath(name));
    EXPECT_EQ(name, CString(temp.Path() + "/sales." + ext));
    CString full("C:\\r\\sales.zmr");
    // The result tells whether the path was changed. Here folder and extension are both present,
    // so it is false; the POSIX path below lacks only its extension and keeps its own folder.
    EXPECT_FALSE(CompleteReportPath(full));
    CString posix("/srv/r/sales");
    EXPECT_TRUE(CompleteReportPath(posix));
    EXPECT_EQ(posix, CString("/srv/r/sales." + ext));
    SetPreferenceIni(IDS_SECTION_DIRECTORIES, ZelGetString(IDS_KEY_REPORT_DIRECTORY), nullptr);
}

TEST(PathUtilsTest, ReportPathErrorNamesTheFileOrTheMissingFolder) {
    TempFolder temp;
    ZelRecordingPresenter presenter;
    // Declared after presenter, so the scope ends first and never refers to a presenter that is
    // gone.
    ZelScopedMessagePresenter scope(&presenter);
    // Neither file exists. The folder of the first does, so the message names the file; the folder
    // of the second does not, so the message names that folder and leaves the file out.
    ReportPathError(CString(temp.File("x.zmr")));
    ReportPathError(CString(temp.File("missing/x.zmr")));
    auto boxes = presenter.Boxes();
    // Stops the test here when a box is missing, since the lines below index both.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find(temp.File("x.zmr")), std::string::npos);
    EXPECT_NE(boxes[1].text.find(temp.File("missing/")), std::string::npos);
    EXPECT_EQ(boxes[1].text.find("x.zmr"), std::string::npos);
}

TEST(PathUtilsTest, NameChecks) {
    // The checks differ on the same text. A colon is no punctuation for the first check but is
    // refused by the other three; a comma is refused in paths and allowed in file names; slashes
    // are the reverse. The last two columns part only on the empty text, which has no bad
    // character but is no valid name. The last row starts with a letter of two bytes, and neither
    // byte may count as punctuation.
    struct Case { const char* text; bool noDigitsOrPunct; bool noInvalidPath; bool validFile; bool noInvalidFile; } cases[] = {
        {"", true, true, false, true},
        {"Sales", true, true, true, true},
        {"Sales 2", false, true, true, true},
        {"a.b", false, true, true, true},
        {"a@b", false, true, true, true},
        {"a`b", false, true, true, true},
        {"a:b", true, false, false, false},
        {"a,b", false, false, true, true},
        {"a\\b", false, true, false, false},
        {"a/b", false, true, false, false},
        {"a\"b", false, false, false, false},
        {"\xC3\xA4rger", true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasNoDigitsOrPunctuation(c.text) != 0, c.noDigitsOrPunct) << c.text;
        EXPECT_EQ(HasNoInvalidPathChars(c.text) != 0, c.noInvalidPath) << c.text;
        EXPECT_EQ(IsValidFileName(c.text) != 0, c.validFile) << c.text;
        EXPECT_EQ(HasNoInvalidFileNameChars(c.text) != 0, c.noInvalidFile) << c.text;
    }
}

TEST(PathUtilsTest, WildcardMatch) {
    EXPECT_TRUE(ZelWildcardMatch("*.txt", "a.txt"));
    // A star may stand for nothing, while a question mark needs exactly one character.
    EXPECT_TRUE(ZelWildcardMatch("*", ""));
    EXPECT_FALSE(ZelWildcardMatch("?", ""));
    EXPECT_TRUE(ZelWildcardMatch("?", "\xC3\xA4"));  // one character of two bytes
    // The first star can take "X" and the second "YbZ", so the search has to step over a "b" that
    // is not the last.
    EXPECT_TRUE(ZelWildcardMatch("a*b*c", "aXbYbZc"));
    // The pattern must cover the whole text, and a "Y" is left over behind the last "b".
    EXPECT_FALSE(ZelWildcardMatch("a*b", "aXbY"));
    EXPECT_TRUE(ZelWildcardMatch("[x].txt", "[x].txt"));  // brackets are plain characters
}

}  // namespace

namespace {

TEST(PathUtilsTest, AVanishedCurrentFolderIsReplacedByTheWorkingFolder) {
    TempFolder working;
    TempFolder doomed;
    // The replacement folder is entered before the current folder disappears, so that the lookup
    // can find it.
    SetProductIni(ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_WORKING_FOLDER),
                  working.Path().c_str());
    {
        const std::string gone = doomed.Folder("gone");
        CurrentFolderScope cwd(gone);
        // POSIX allows removing a folder that is still current. The process is then in a folder
        // without a path.
        std::filesystem::remove(gone);
        // A relative name needs the current folder, so this call meets the vanished one and must
        // answer false instead of failing.
        EXPECT_FALSE(FileExists("anything"));
        // The expected path is made canonical because the system reports the current folder with
        // symbolic links resolved.
        EXPECT_EQ(GetCurrentDirectory(), CString(std::filesystem::canonical(working.Path()).string()));
    }
    SetProductIni(ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_WORKING_FOLDER), nullptr);
}

}  // namespace
