/*
 * Tests the text resource library from both ends. The first two tests call ZelGetResourceTable
 * directly and check the built table, the second against the generated header of named ids as
 * well. The last two go through RunGenerator, which writes a small table to a temporary folder,
 * starts zel_resgen as a child process and hands back its exit status and, on request, the header
 * it wrote.
 */
#include "ZelResourceTable.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" const ZelResourceTable* ZelGetResourceTable();

namespace {

TEST(ResourceTable, HasVersionSixAndSortedUniqueNumbers) {
    const ZelResourceTable* t = ZelGetResourceTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->structSize, sizeof(ZelResourceTable));
    EXPECT_EQ(t->versionMajor, 6);
    EXPECT_EQ(t->versionMinor, 0);
    ASSERT_GT(t->count, 100u);
    // Strict less-than checks order and uniqueness at once: ids 3, 7, 7 fail at i = 2.
    for (std::uint32_t i = 1; i < t->count; ++i) EXPECT_LT(t->strings[i - 1].id, t->strings[i].id) << i;
}

// The Edit menu's Redo item is "Redo <step>" from the text numbered 100
// above the step's undo text: every undo text has one (an empty one leaves
// a Redo item without words).
TEST(ResourceTable, EveryUndoTextHasItsRedoText) {
    const ZelResourceTable* t = ZelGetResourceTable();
    ASSERT_NE(t, nullptr);
    // A missing number and an empty text both come back as an empty string, so the check below
    // fails for either.
    auto textOf = [&](std::uint32_t id) -> std::string {
        for (std::uint32_t i = 0; i < t->count; ++i)
            if (t->strings[i].id == id) return t->strings[i].text;
        return std::string();
    };
    std::ifstream header(ZEL_TEXT_IDS_HEADER);
    ASSERT_TRUE(header.good()) << ZEL_TEXT_IDS_HEADER;
    const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
    // Follows the form Header() in the generator writes, such as IDS_UNDO_MOVE = 12u; and captures
    // MOVE and 12.
    const std::regex undo("IDS_UNDO_([A-Z0-9_]+) = ([0-9]+)u;");
    int nUndo = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), undo); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        if (name == "SUFFIX" || name == "NOTHING") continue;
        ++nUndo;
        const auto id = static_cast<std::uint32_t>(std::stoul((*it)[2].str()));
        EXPECT_FALSE(textOf(id + 100).empty()) << "IDS_UNDO_" << name << " (" << id << ") has no redo text";
    }
    // Keeps the test from passing on nothing: if the header's form changed, the pattern would
    // match no line and the loop would check no text.
    EXPECT_GT(nUndo, 40);
}

// Runs the generator on one table text (with bHeader, writing the header of
// named ids too, which needs every text named); answers its exit status and
// the header's text.
int RunGenerator(const std::string& table, bool bHeader = false, std::string* pHeader = nullptr) {
    const zeltest::TempFolder folder("zelresgen");
    const std::filesystem::path dir = folder.Path();
    std::string in = (dir / "t.txt").string(), out = (dir / "t.cpp").string(), hdr = (dir / "t.h").string();
    std::ofstream(in) << table;
    const char* bin = std::getenv("ZEL_BIN_DIR");
    std::string tool = std::string(bin ? bin : ".") + "/../tools/zel_resgen";
    std::string flag = "--header";
    // argv points into the strings' own buffers, so they must stay alive and unchanged until the
    // spawn.
    std::vector<char*> argv = {tool.data()};
    if (bHeader) {
        argv.push_back(flag.data());
        argv.push_back(hdr.data());
    }
    // The generator takes its option first, then the output, then the inputs; the null pointer
    // ends the list.
    argv.insert(argv.end(), {out.data(), in.data(), nullptr});
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Read only after the child has ended. If no header was written, the string becomes empty.
    if (pHeader != nullptr) {
        std::ifstream header(hdr);
        pHeader->assign(std::istreambuf_iterator<char>(header), std::istreambuf_iterator<char>());
    }
    // A child ended by a signal gives -1, which is none of the generator's own statuses 0, 1 and
    // 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ResourceGenerator, RejectsBadTables) {
    struct Case {
        const char* table;
        int status;
    } cases[] = {
        {"VERSION 6.0\n1\tone\t# comment\n# note\n\n2\ttwo \\n\\t\\\\ \\xc3\\xa9\n", 0},
        {"\xEF\xBB\xBFVERSION 6.0\r\n1\tone\r\n", 0},
        {"1\tno version first\n", 1},
        {"VERSION 6.0\n1\tone\n1\tagain\n", 1},
        {"VERSION 6.0\n1\tbad \\q escape\n", 1},
        {"VERSION 6.0\nx1\tnot a number\n", 1},
        {"VERSION 6.0\n70000\ttoo big\n", 1},
        {"VERSION 6.0\n1\ttext\tstray field\n", 1},
        {"VERSION 6.0\n1\tIDS_ONE\tone\t# named\n2\ttwo\n", 0},
        {"VERSION 6.0\n1\tIDS_ONE\tone\n2\tIDS_ONE\ttwo\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RunGenerator(c.table), c.status) << c.table;
}

TEST(ResourceGenerator, HeaderNamesEveryText) {
    std::string header;
    // The second entry has an empty text: once the name is taken off, a TAB and the comment are
    // left, and the text is cut to length 0.
    ASSERT_EQ(
        RunGenerator("VERSION 6.0\n7\tIDS_SEVEN\tseven\t# c\n3\tIDS_EMPTY\t\t# empty text\n", true, &header),
        0);
    EXPECT_NE(header.find("inline constexpr UINT IDS_SEVEN = 7u;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr UINT IDS_EMPTY = 3u;"), std::string::npos) << header;
    // With the header, a text without a name stops the build.
    EXPECT_EQ(RunGenerator("VERSION 6.0\n1\tIDS_ONE\tone\n2\ttwo\n", true), 1);
    // IDS_lower is no valid name, so the generator takes it for the text and refuses the entry as
    // unnamed.
    EXPECT_EQ(RunGenerator("VERSION 6.0\n1\tIDS_lower\tone\n", true), 1);
}

}  // namespace
