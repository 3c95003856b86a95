#include "UtilTestSupport.h"

#include "ZelProfile.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelutil-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    EXPECT_FALSE(m_path.empty());
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::string TempFolder::Folder(const std::string& name) const {
    std::string path = File(name);
    std::filesystem::create_directories(path);
    return path;
}

void SetProductIni(const std::string& section, const std::string& key, const char* value) {
    std::optional<std::string> v;
    if (value != nullptr) v = std::string(value);
    ASSERT_TRUE(ZelProfileWrite(ZelGetProductIniPath().c_str(), section, key, v));
}

CurrentFolderScope::CurrentFolderScope(const std::string& folder) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderScope::~CurrentFolderScope() {
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
}
