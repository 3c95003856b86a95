/*
 * Points XDG_CONFIG_HOME at a temporary folder before each test and puts the earlier value back
 * afterwards, clearing the registry cache at both ends so that keys loaded by one test don't reach
 * the next. The file helpers open in binary mode, so line endings reach the assertions byte for
 * byte.
 */
#include "ConfigTestSupport.h"

#include "ZelConfigPaths.h"
#include "ZelRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

void TempConfigTest::SetUp() {
    ASSERT_TRUE(m_temp.Ok());
    m_root = m_temp.Path();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_hadXdg = old != nullptr;
    // Copied before setenv, which may overwrite the text getenv points to.
    if (old) m_oldXdg = old;
    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    unsetenv("ZEL_MACHINE_CONFIG");
    ZelRegResetCache();
}

void TempConfigTest::TearDown() {
    if (m_hadXdg) setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    ZelRegResetCache();
}

std::string TempConfigTest::Folder() const { return ZelConfigFolder(); }

std::string TempConfigTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TempConfigTest::WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}
