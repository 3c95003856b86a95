// File location: the path algebra, what Locate leaves in the fields, and the
// search sequence of LocateFile over a temporary folder tree (moves within
// POSIX paths and between drive letters mapped to folders).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileLocTestSupport.h"
#include "FileLocation.h"
#include "FileLocationPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

namespace {

// In each row the root, folder and file joined in that order give the path back, so nothing of the
// path is lost or added by the split. A folder that is not empty keeps its leading and its
// trailing separator.
struct SplitCase {
    const char* path;
    const char* root;
    const char* folder;
    const char* file;
};

TEST(SplitFilePathTest, GivesRootFolderAndFile) {
    // A drive counts as a root only when a separator follows it: "C:f.cat" comes back whole as the
    // file name. A server without a share, "\\srv\", gives the root "\\srv" and the folder "\".
    // POSIX paths have no root at all.
    const SplitCase cases[] = {
        {"\\\\srv\\share\\dir\\f.cat", "\\\\srv\\share", "\\dir\\", "f.cat"},
        {"C:\\dir\\f.cat", "C:", "\\dir\\", "f.cat"},
        {"C:\\f.cat", "C:", "\\", "f.cat"},
        {"f.cat", "", "", "f.cat"},
        {"C:f.cat", "", "", "C:f.cat"},
        {"\\\\srv\\", "\\\\srv", "\\", ""},
        {"/home/u/a.rep", "", "/home/u/", "a.rep"},
        {"\\d\\", "", "\\d\\", ""},
        {"", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        // The outputs start with text, so a row that expects an empty part also proves that the
        // function clears what the caller's strings held before.
        CString root("x"), folder("x"), file("x");
        // TRUE is expected for the empty path too, so the return value does not tell a caller
        // whether there was anything to split.
        EXPECT_TRUE(SplitFilePath(CString(c.path), root, folder, file));
        EXPECT_EQ(root, CString(c.root)) << c.path;
        EXPECT_EQ(folder, CString(c.folder)) << c.path;
        EXPECT_EQ(file, CString(c.file)) << c.path;
    }
}

TEST(RelativeFolderPathTest, WalksUpToTheLastSharedSeparator) {
    // Each row holds the start folder, the destination and the expected path. From "\a\b\" to
    // "\a\c\" the shared part is "\a\"; one folder of the start is left, which gives one "..\",
    // and "c\" follows. "Sales" and "Salesmen" share five letters, but the walk goes back to the
    // separator before them, so the result is "..\Salesmen\". When no folder of the start is left,
    // the path begins with ".\".
    const char* cases[][3] = {
        {"\\a\\b\\", "\\a\\c\\", "..\\c\\"},
        {"\\a\\", "\\a\\b\\", ".\\b\\"},
        {"\\a\\b\\c\\", "\\a\\", "..\\..\\"},
        {"\\a\\", "\\a\\", ".\\"},
        {"\\Reports\\Sales\\", "\\Reports\\Salesmen\\", "..\\Salesmen\\"},
        {"\\Reports\\Sales\\", "\\Archive\\Sales\\", "..\\..\\Archive\\Sales\\"},
        {"/a/b/", "/a/c/", "../c/"},
        {"\\A\\", "\\a\\", "..\\a\\"},  // case-sensitive
    };
    for (const auto& c : cases) {
        CString result;
        RelativeFolderPath(CString(c[0]), CString(c[1]), result);
        EXPECT_EQ(result, CString(c[2])) << c[0] << " -> " << c[1];
    }
}

TEST(FindCommonFolderTest, GraftsAtTheFirstSharedFolder) {
    CString out;
    // The shared name is "Sales". The result is the first folder up to and including that name,
    // followed by what comes after it in the file's path, here "orders.dat". The drive and the
    // folders before the shared name are dropped.
    EXPECT_TRUE(FileLocation::FindCommonFolder("\\Reports\\Sales\\", "C:\\Data\\Sales\\orders.dat", out));
    EXPECT_EQ(out, CString("\\Reports\\Sales\\orders.dat"));
    EXPECT_TRUE(FileLocation::FindCommonFolder("/new/Reports/Sales/", "/data/Sales/orders.dat", out));
    EXPECT_EQ(out, CString("/new/Reports/Sales/orders.dat"));
    // A known text goes in because the three refusals below must leave the output as it was; a
    // caller may keep its earlier value there.
    out = "unchanged";
    EXPECT_FALSE(FileLocation::FindCommonFolder("\\Reports\\Sales\\", "C:\\Data\\orders.dat", out));
    EXPECT_FALSE(FileLocation::FindCommonFolder("", "C:\\Data\\orders.dat", out));
    EXPECT_FALSE(FileLocation::FindCommonFolder("\\Sales\\", "C:\\Data\\sales\\x", out));  // case-sensitive
    EXPECT_EQ(out, CString("unchanged"));
}

TEST(FileLocationTest, LocateFillsTheFields) {
    FileLocation fresh;
    EXPECT_EQ(fresh.GetRelativePath(), CString(".\\"));
    EXPECT_FALSE(fresh.IsMoved());

    FileLocation moved;
    // The saved path comes first, the current one second. Locate splits both and takes the
    // relative path from the saved folder to the current one. "\Reports\Sales\" and
    // "\Archive\Sales\" share only the first separator, so two folders are climbed although both
    // end in "Sales". The change from C: to D: does not show in the relative path, only in the
    // roots.
    moved.Set("C:\\Reports\\Sales\\a.rep", "D:\\Archive\\Sales\\a.rep");
    EXPECT_TRUE(moved.Locate());
    EXPECT_EQ(moved.GetSavedRoot(), CString("C:"));
    EXPECT_EQ(moved.GetSavedFolder(), CString("\\Reports\\Sales\\"));
    EXPECT_EQ(moved.GetCurrentRoot(), CString("D:"));
    EXPECT_EQ(moved.GetCurrentFolder(), CString("\\Archive\\Sales\\"));
    EXPECT_EQ(moved.GetRelativePath(), CString("..\\..\\Archive\\Sales\\"));

    // Opened where it was saved: still moved, with the relative path ".\".
    FileLocation same;
    same.Set("C:\\Reports\\a.rep", "C:\\Reports\\a.rep");
    EXPECT_TRUE(same.Locate());
    EXPECT_EQ(same.GetRelativePath(), CString(".\\"));

    // A new document has no saved path: not moved.
    FileLocation unsaved;
    unsaved.Set("", "D:\\x\\a.rep");
    EXPECT_FALSE(unsaved.Locate());
    EXPECT_EQ(unsaved.GetSavedFolder(), CString(""));
    // Without a saved path the current root stays empty even though the current path has a drive.
    // Only the current folder is filled, so it alone cannot be taken as proof that Locate reported
    // a move.
    EXPECT_EQ(unsaved.GetCurrentRoot(), CString(""));
    EXPECT_EQ(unsaved.GetCurrentFolder(), CString("D:\\x\\"));
    EXPECT_EQ(unsaved.GetRelativePath(), CString(".\\"));
}

TEST(LocateFileFilterTest, FollowsTheKind) {
    EXPECT_EQ(LocateFileFilter(ZEL_LOCATE_CATALOG, "x.cat"), CString(ZelGetString(IDS_FILTER_CATALOGS)));
    EXPECT_EQ(LocateFileFilter(ZEL_LOCATE_REPORT, "x.rep"), CString(ZelGetString(IDS_FILTER_REPORTS)));
    EXPECT_EQ(LocateFileFilter(ZEL_LOCATE_HTML_TEXT, "x.txt"), CString(ZelGetString(IDS_FILTER_ALL_FILES)));
    // For a number that is no known kind the filter is built from the extension of the name, "xyz"
    // here, and the choice of all files is added behind it. The known kinds above take their fixed
    // text instead.
    EXPECT_EQ(LocateFileFilter(99, "C:\\d\\f.xyz"),
              CString("(*.xyz)|*.xyz|") + ZelGetString(IDS_FILTER_ALL_FILES));
    // The macro filter is a text with a gap: the default macro extension is inserted into it, so
    // the expected value has to be put together in the same way.
    EXPECT_EQ(
        LocateFileFilter(ZEL_LOCATE_MACRO, "m.zmac"),
        CString(ZelInsertTexts(ZelGetString(IDS_FILTER_MACROS), ZelGetString(IDS_DEFAULT_MACRO_EXTENSION))));
}

// A document tree in a temporary folder, with the trace recorded.
class LocateFileTest : public ::testing::Test {
protected:
    TempTree tree;
    TraceRecorder trace;
    // Declared after trace because it takes its address: members are built in this order and
    // destroyed in reverse, so the recorder outlives the scope that points to it.
    ZelAppScope appScope{&trace};
};

TEST_F(LocateFileTest, NameThatExistsIsFoundFirst) {
    const std::string name = tree.MakeFile("c/x.cat");
    FileLocation location;
    CString found;
    EXPECT_TRUE(location.LocateFile(CString(name), found, ZEL_LOCATE_CATALOG, FALSE));
    EXPECT_EQ(found, CString(name));
    // The list has just one entry, which also shows that the search stops at the first hit and
    // does not go on to later steps.
    EXPECT_EQ(trace.StepsTried(), std::vector<std::string>{"1"});
}

TEST_F(LocateFileTest, MissingFileLeavesTheName) {
    FileLocation location;
    CString found;
    const CString name = CString(tree.Path("nowhere/fileloc-missing.cat"));
    EXPECT_FALSE(location.LocateFile(name, found, ZEL_LOCATE_CATALOG, FALSE));
    // A failed search hands the requested name back, so the output is filled either way and only
    // the return value tells whether the file was found.
    EXPECT_EQ(found, name);
    // The application's location: no document steps.
    for (const std::string& step : trace.StepsTried()) EXPECT_NE(step.substr(0, 1), "4");
}

// The document and the file it names moved together; each case says where
// the file is found now and by which step.
struct MoveCase {
    const char* label;
    // This path and the stored name are plain text for the comparison of folders; neither is
    // created on disk, so a search that just tries the stored name must fail.
    const char* savedDocument;  // absolute, where the document was saved
    const char* storedName;     // absolute, as the document stored it
    const char* document;       // below the tree, where it is now
    const char* target;         // below the tree, where the file is now
    const char* step;
};

TEST_F(LocateFileTest, MovedTogetherResolveInTheTree) {
    // For the sibling, the way from "/old/r/sub/" to "/old/r/cat/" is "../cat/", and from new/sub
    // that leads to new/cat. In the third row the relative way leads nowhere, but "Sales" occurs
    // in both paths and the file is grafted there. The last row has no such name, so only the
    // document's own folder is left. The tree is not emptied between rows, which is why each
    // target has a file name of its own.
    const MoveCase cases[] = {
        {"next to the document", "/old/r/a.rep", "/old/r/fl-next.cat", "new/a.rep", "new/fl-next.cat", "4"},
        {"sibling folder", "/old/r/sub/a.rep", "/old/r/cat/fl-sib.cat", "new/sub/a.rep", "new/cat/fl-sib.cat", "4"},
        {"shared folder name", "/old/Reports/Sales/a.rep", "/data/Sales/fl-orders.dat", "new/Reports/Sales/a.rep",
         "new/Reports/Sales/fl-orders.dat", "4a"},
        {"document folder", "/old/r/a.rep", "/elsewhere/q/fl-doc.cat", "new/a.rep", "new/fl-doc.cat", "5"},
    };
    for (const MoveCase& c : cases) {
        // The recorder belongs to the fixture and keeps adding lines; without this the step found
        // at the end could come from an earlier row.
        trace.lines.clear();
        const std::string document = tree.MakeFile(c.document);
        const std::string target = tree.MakeFile(c.target);
        FileLocation location;
        location.Set(c.savedDocument, CString(document));
        ASSERT_TRUE(location.Locate()) << c.label;
        CString found;
        EXPECT_TRUE(location.LocateFile(c.storedName, found, ZEL_LOCATE_CATALOG, FALSE)) << c.label;
        EXPECT_TRUE(FileAccessible(found)) << c.label;
        // Both sides are made canonical because the search may return a path that still has ".."
        // in it. This works only for paths that exist.
        EXPECT_EQ(std::filesystem::canonical(found.GetString()), std::filesystem::canonical(target)) << c.label;
        EXPECT_EQ(trace.LastStepTried(), c.step) << c.label;
    }
}

TEST_F(LocateFileTest, MovedToAnotherDriveResolvesThroughTheRelativePath) {
    // C: and D: are folders of the tree; the catalog moved with the report
    // and exists neither at its old path nor on D: at the old folders.
    EnvScope c("ZEL_DRIVE_C", tree.MakeFolder("c"));
    // The variable has to stay set while LocateFile runs, since the paths with drive letters lead
    // into the tree only through it. The scope puts the old value back at the end.
    EnvScope d("ZEL_DRIVE_D", tree.MakeFolder("d"));
    tree.MakeFile("d/Archive/Sales/a.rep");
    tree.MakeFile("d/Archive/Cat/fl-drive.cat");

    FileLocation location;
    location.Set("C:\\Reports\\Sales\\a.rep", "D:\\Archive\\Sales\\a.rep");
    ASSERT_TRUE(location.Locate());
    for (int run = 0; run < 2; ++run) {
        trace.lines.clear();
        CString found;
        EXPECT_TRUE(location.LocateFile("C:\\Reports\\Cat\\fl-drive.cat", found, ZEL_LOCATE_CATALOG, FALSE));
        // From "\Reports\Sales\" to "\Reports\Cat\" the way is "..\Cat\". It is appended to the
        // current folder "D:\Archive\Sales\" as it stands, so the ".." stays in the result.
        EXPECT_EQ(found, CString("D:\\Archive\\Sales\\..\\Cat\\fl-drive.cat"));
        // The parentheses around the vector are needed: the preprocessor would otherwise take the
        // commas inside the braces as separators of macro arguments.
        EXPECT_EQ(trace.StepsTried(), (std::vector<std::string>{"1", "2", "3", "4"}));
        // The first run leaves the saved path reduced to its folder; the
        // second computes the same relative path from it.
        EXPECT_EQ(location.GetSavedPath(), CString("\\Reports\\Sales\\"));
    }
}

TEST_F(LocateFileTest, DefaultFoldersOfThePreferences) {
    const std::string catalogs = tree.MakeFolder("catalogs");
    const std::string reports = tree.MakeFolder("reports");
    tree.MakeFile("catalogs/fl-pref.cat");
    tree.MakeFile("reports/fl-pref.rep");
    SetPreference(IDS_SECTION_DIRECTORIES, IDS_KEY_CATALOG_DIRECTORY, catalogs);
    SetPreference(IDS_SECTION_DIRECTORIES, IDS_KEY_REPORT_DIRECTORY, reports);

    FileLocation location;
    CString found;
    // Of the stored name only "fl-pref.cat" is used here. The preference has no separator at its
    // end, so the search adds one when it joins the two.
    EXPECT_TRUE(location.LocateFile("C:\\gone\\fl-pref.cat", found, ZEL_LOCATE_CATALOG, FALSE));
    EXPECT_EQ(found, CString(catalogs + "/fl-pref.cat"));
    EXPECT_EQ(trace.LastStepTried(), "7");
    // Only catalogs look into the catalog folder.
    EXPECT_FALSE(location.LocateFile("C:\\gone\\fl-pref.cat", found, ZEL_LOCATE_REPORT, FALSE));
    EXPECT_TRUE(location.LocateFile("C:\\gone\\fl-pref.rep", found, ZEL_LOCATE_REPORT, FALSE));
    EXPECT_EQ(trace.LastStepTried(), "8");

    // The base directory comes before them.
    tree.MakeFile("base/fl-pref.cat");
    PrefSetBaseDirectory(tree.Path("base").c_str());
    // The same file name now exists in the base directory and in the catalog folder, so step 6 as
    // the last one tried proves the order of the two.
    EXPECT_TRUE(location.LocateFile("C:\\gone\\fl-pref.cat", found, ZEL_LOCATE_CATALOG, FALSE));
    EXPECT_EQ(trace.LastStepTried(), "6");
    // Nothing in the fixture takes this setting back, and a later test in the same process would
    // otherwise still search below this tree.
    PrefSetBaseDirectory("");
}

TEST_F(LocateFileTest, MacrosAreNeverTakenFromTheWorkingFolder) {
    tree.MakeFile("cwd/fl-planted.zmac");
    tree.MakeFile("doc/fl-own.zmac");
    const std::string document = tree.MakeFile("doc/a.rep");
    // As a local of the test body this scope ends before the fixture's tree does, so the working
    // folder is put back before the tree is removed.
    WorkingFolderScope cwd(tree.Path("cwd"));

    FileLocation application;
    CString found;
    // This call shows that the bare name can be reached through the working folder; the refusals
    // that follow are therefore due to the macro kind alone.
    EXPECT_TRUE(application.LocateFile("fl-planted.zmac", found, ZEL_LOCATE_ANY, FALSE));
    EXPECT_FALSE(application.LocateFile("fl-planted.zmac", found, ZEL_LOCATE_MACRO, FALSE));
    EXPECT_FALSE(application.LocateFile("C:\\m\\fl-planted.zmac", found, ZEL_LOCATE_MACRO, FALSE));
    EXPECT_EQ(found, CString("C:\\m\\fl-planted.zmac"));
    // A macro beside the document is found.
    FileLocation location;
    location.Set("/old/a.rep", CString(document));
    location.Locate();
    EXPECT_TRUE(location.LocateFile("/old/fl-own.zmac", found, ZEL_LOCATE_MACRO, FALSE));
    EXPECT_EQ(std::filesystem::canonical(found.GetString()), std::filesystem::canonical(tree.Path("doc/fl-own.zmac")));
}

TEST_F(LocateFileTest, FolderCountsAsFound) {
    const std::string folder = tree.MakeFolder("a-folder");
    FileLocation location;
    CString found;
    // TRUE does not mean that the result is a file, so a caller that is going to open it has to
    // check that for itself.
    EXPECT_TRUE(location.LocateFile(CString(folder), found, ZEL_LOCATE_ANY, FALSE));
}

TEST_F(LocateFileTest, AsksTheUserOnlyWhenAllowed) {
    const std::string chosen = tree.MakeFile("picked/fl-ask.cat");
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);
    ScriptedServices services;
    ZelDocumentServicesScope servicesScope(&services);
    FileLocation location;
    const CString name("C:\\Gone\\fl-ask.cat");
    CString found;

    // With FALSE as the last argument neither the question nor the dialog appears, and the search
    // simply fails.
    EXPECT_FALSE(location.LocateFile(name, found, ZEL_LOCATE_CATALOG, FALSE));
    EXPECT_TRUE(presenter.Boxes().empty());

    // The answer is set before the call that asks. "No" ends the search after the box, and the
    // file dialog is not opened.
    presenter.Answer(IDNO);
    EXPECT_FALSE(location.LocateFile(name, found, ZEL_LOCATE_CATALOG, TRUE));
    EXPECT_EQ(found, name);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, ZelInsertTexts(ZelGetString(IDS_ASK_CATALOG), name));
    EXPECT_EQ(presenter.Boxes()[0].style, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(services.requests.empty());

    services.chosen = chosen;
    presenter.Answer(IDYES);
    EXPECT_TRUE(location.LocateFile(name, found, ZEL_LOCATE_CATALOG, TRUE));
    EXPECT_EQ(found, CString(chosen));
    ASSERT_EQ(services.requests.size(), 1u);
    EXPECT_EQ(services.requests[0].filter, LocateFileFilter(ZEL_LOCATE_CATALOG, name));
    // The dialog starts in the folder of the requested name, with its trailing separator, even
    // though that folder does not exist.
    EXPECT_EQ(services.requests[0].initialFolder, CString("C:\\Gone\\"));
    EXPECT_EQ(services.requests[0].flags, DWORD(0x1006));

    // A chosen path that does not exist, or a cancelled dialog, finds nothing.
    services.chosen = tree.Path("picked/not-there.cat");
    presenter.Answer(IDYES);
    EXPECT_FALSE(location.LocateFile(name, found, ZEL_LOCATE_CATALOG, TRUE));
    services.chosen.reset();
    presenter.Answer(IDYES);
    EXPECT_FALSE(location.LocateFile(name, found, ZEL_LOCATE_REPORT, TRUE));
    // The boxes of all calls add up in the presenter, so the question of the latest call is the
    // last one. It also differs by kind: a report is asked for with its own text.
    EXPECT_EQ(presenter.Boxes().back().text, ZelInsertTexts(ZelGetString(IDS_ASK_REPORT), name));
    EXPECT_EQ(found, name);
}

TEST_F(LocateFileTest, HeadlessDialogCancels) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);
    // No scripted services are installed here, so after "Yes" the request goes to whatever stands
    // in by default, and that must act like a cancelled dialog.
    presenter.Answer(IDYES);
    FileLocation location;
    CString found;
    EXPECT_FALSE(location.LocateFile("C:\\Gone\\fl-headless.cat", found, ZEL_LOCATE_PICTURE, TRUE));
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

}  // namespace
