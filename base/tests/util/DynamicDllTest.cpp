/*
 * Runs a small binding derived from CDynamicDll against a real shared library and against names
 * that do not exist. The first call of a function loads the library and looks up its entry point,
 * later calls use the cached pointer, and unloading clears the pointers so that the next call
 * starts over. A library that cannot be loaded gives the failure value and a message box, which
 * the fixture records instead of showing. The remaining tests pin down where a name is looked for:
 * absolute paths and fixed folders, but not the current folder.
 */
#include "DynamicDll.h"
#include "UtilTestSupport.h"
#include "ZelMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A binding in the shape every derived binding has: one cached entry point
// per function, resolved on first use, forgotten on unload.
class TestLibraryDll : public CDynamicDll {
public:
    explicit TestLibraryDll(const char* name) : CDynamicDll(name) {}
    // Has to happen in this destructor: once the base destructor runs, the virtual
    // ResetEntryPoints no longer reaches the override below.
    ~TestLibraryDll() override { Unload(); }

    int Answer(int n) {
        // ResolveEntry fills the pointer passed to it, loading the library if need be. A null
        // answer must return before the call through the pointer, and -1 then stands for failure.
        if (ResolveEntry(m_pfnAnswer, "ZelTestLibraryAnswer") == nullptr) return -1;
        return m_pfnAnswer(n);
    }
    int Missing() {
        if (ResolveEntry(m_pfnMissing, "NoSuchEntryPoint") == nullptr) return 0;
        return m_pfnMissing();
    }
    bool AnswerCached() const { return m_pfnAnswer != nullptr; }
    int resets = 0;

protected:
    // The cached addresses lie inside the library, so they must not outlive it. Each further entry
    // point added to the class needs a line here.
    void ResetEntryPoints() override {
        m_pfnAnswer = nullptr;
        m_pfnMissing = nullptr;
        ++resets;
    }

private:
    int (*m_pfnAnswer)(int) = nullptr;
    int (*m_pfnMissing)() = nullptr;
};

constexpr const char* kTestLibrary = "libzel_base_util_testlib.so";

// getenv answers null for an unset variable, from which no std::string may be built. The absolute
// path test relies on ZEL_BIN_DIR holding an absolute folder, since a path starting with "./"
// yields no candidates.
std::string TestLibraryPath() {
    const char* bin = std::getenv("ZEL_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/" + kTestLibrary;
}

// The presenter is declared before the scope that points to it, so the scope ends first.
class DynamicDllTest : public ::testing::Test {
protected:
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

// A library asked for by its Windows name is looked for as lib<name>.so,
// and the message names that file, not one no Linux system has.
TEST_F(DynamicDllTest, AMissingLibraryOfAWindowsNameIsNamedAsThisSystemNamesIt) {
    TestLibraryDll dll("ZelNoSuchLibrary.dll");
    EXPECT_EQ(dll.Answer(1), -1);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_NE(m_presenter.Boxes()[0].text.find("The library libZelNoSuchLibrary.so could not be loaded"),
              std::string::npos)
        << m_presenter.Boxes()[0].text;
    EXPECT_EQ(m_presenter.Boxes()[0].text.find(".dll"), std::string::npos) << m_presenter.Boxes()[0].text;
}

TEST_F(DynamicDllTest, MissingLibraryShowsTheMessageAtEveryAttempt) {
    TestLibraryDll dll("libZelNoSuchLibrary.so");
    EXPECT_EQ(dll.Answer(1), -1);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_NE(m_presenter.Boxes()[0].text.find("libZelNoSuchLibrary.so"), std::string::npos);
    EXPECT_EQ(m_presenter.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    // A failed load is not remembered: the second call tries again and adds a second box.
    EXPECT_EQ(dll.Answer(2), -1);
    EXPECT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_FALSE(dll.IsLoaded());
}

TEST_F(DynamicDllTest, EmptyNameNeverLoadsAndShowsTheMessage) {
    CDynamicDll dll("");
    // Uses the base class directly, as no entry point is needed to see the load fail.
    EXPECT_FALSE(dll.Load());
    EXPECT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_TRUE(CDynamicDll::CandidatePaths("").empty());
}

TEST_F(DynamicDllTest, LoadsFromTheProgramFolderAndResolvesLazily) {
    TestLibraryDll dll(kTestLibrary);
    EXPECT_FALSE(dll.IsLoaded());
    // The test library's answers fit 2n + 1: 20 gives 41, 1 gives 3 and 5 gives 11.
    EXPECT_EQ(dll.Answer(20), 41);
    EXPECT_TRUE(dll.IsLoaded());
    EXPECT_EQ(dll.Missing(), 0);     // a missing entry: the failure value, no message
    EXPECT_EQ(dll.Answer(1), 3);     // the others still work
    EXPECT_TRUE(m_presenter.Boxes().empty());

    EXPECT_TRUE(dll.Unload());
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_FALSE(dll.AnswerCached());
    // One reset for one unload, so the cleared pointer above comes from ResetEntryPoints.
    EXPECT_EQ(dll.resets, 1);
    EXPECT_TRUE(dll.Unload());       // nothing loaded
    EXPECT_EQ(dll.Answer(5), 11);    // loaded again, looked up again
    EXPECT_TRUE(dll.IsLoaded());
}

TEST_F(DynamicDllTest, AbsolutePathLoads) {
    const std::string path = TestLibraryPath();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TestLibraryDll dll(path.c_str());
    EXPECT_EQ(dll.Answer(0), 1);
}

TEST_F(DynamicDllTest, NeverLoadsFromTheCurrentFolder) {
    TempFolder temp;
    const std::string source = TestLibraryPath();
    // The copy is a library that loads well elsewhere, so a failure below can only come from where
    // it was looked for.
    std::filesystem::copy_file(source, temp.File("libZelOnlyHere.so"));
    // Declared after the temporary folder and so ended before it.
    CurrentFolderScope cwd(temp.Path());
    TestLibraryDll bare("libZelOnlyHere.so");
    EXPECT_EQ(bare.Answer(1), -1);
    TestLibraryDll relative("./libZelOnlyHere.so");
    EXPECT_EQ(relative.Answer(1), -1);
    // A relative path with a folder in it is dropped altogether, while a bare name turns into
    // absolute paths only.
    EXPECT_TRUE(CDynamicDll::CandidatePaths("./libZelOnlyHere.so").empty());
    EXPECT_EQ(m_presenter.Boxes().size(), 2u);
    for (const std::string& p : CDynamicDll::CandidatePaths("libZelOnlyHere.so")) EXPECT_EQ(p.front(), '/') << p;
}

TEST(DynamicDllNamesTest, WindowsNamesAreAlsoLookedForAsSharedObjects) {
    std::vector<std::string> paths = CDynamicDll::CandidatePaths("Sheltrix.dll");
    ASSERT_FALSE(paths.empty());
    bool so = false;
    // It is enough that one candidate has this form; the others are left open.
    for (const std::string& p : paths) so = so || p.ends_with("/libSheltrix.so");
    EXPECT_TRUE(so);
}

}  // namespace
