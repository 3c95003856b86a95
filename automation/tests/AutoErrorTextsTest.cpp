// Every automation error a client gets has its placeholders filled: an
// error raised by its number alone takes its text as the table has it, so
// no text with a placeholder may be raised that way. The test reads the
// program's sources for the errors raised by number alone (or with their
// own unformatted text) and the text tables for their texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts of the tables by name and by number.
std::map<std::string, std::string> ReadTexts(const fs::path& folder) {
    std::map<std::string, std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("strings", 0) != 0 || entry.path().extension() != ".txt") continue;
        std::istringstream lines(ReadAll(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string number, id, text;
            if (!std::getline(fields, number, '\t') || !std::getline(fields, id, '\t') || !std::getline(fields, text, '\t'))
                continue;
            texts[id] = text;
            texts[number] = text;
        }
    }
    return texts;
}

TEST(AutoErrorTextsTest, NoErrorWithAPlaceholderIsRaisedWithoutItsInserts) {
    const char* lpszSource = std::getenv("ZEL_SOURCE_DIR");
    ASSERT_NE(lpszSource, nullptr);
    const fs::path source = lpszSource;
    const std::map<std::string, std::string> texts = ReadTexts(source / "resources");
    ASSERT_GT(texts.size(), 100u);
    // The named numbers of the automation layer.
    std::map<std::string, std::string> numbers;
    const std::string errors = ReadAll(source / "automation" / "AutoErrors.h");
    const std::regex constant("constexpr WORD (\\w+) = (\\d+);");
    for (std::sregex_iterator it(errors.begin(), errors.end(), constant), end; it != end; ++it)
        numbers[(*it)[1].str()] = (*it)[2].str();
    // ThrowAutomationError(ID) and ThrowAutomationError(ID, ZelGetString(ID)).
    const std::regex raise("ThrowAutomationError\\(\\s*(\\w+)\\s*(,\\s*ZelGetString\\(\\s*\\1\\s*\\)\\s*)?\\)");
    const std::regex placeholder("%[0-9]");
    int nRaises = 0;
    for (const char* lpszFolder : {"automation", "app", "catalog"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / lpszFolder)) {
            if (entry.path().extension() != ".cpp" || entry.path().string().find("/tests/") != std::string::npos) continue;
            const std::string code = ReadAll(entry.path());
            for (std::sregex_iterator it(code.begin(), code.end(), raise), end; it != end; ++it) {
                const std::string id = (*it)[1].str();
                const auto number = numbers.find(id);
                const auto text = texts.find(number != numbers.end() ? number->second : id);
                if (text == texts.end()) continue;
                ++nRaises;
                EXPECT_FALSE(std::regex_search(text->second, placeholder))
                    << fs::relative(entry.path(), source).string() << ": " << id << " \"" << text->second << "\"";
            }
        }
    }
    EXPECT_GT(nRaises, 50);
}

}  // namespace
