/*
 * Gives tests INI values to read and a current folder that lasts for one scope; both INI helpers
 * turn a C string into an optional and assert that the write succeeded.
 */
#include "UtilTestSupport.h"

#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

TempFolder::TempFolder() : zeltest::TempFolder("zelutil") { EXPECT_TRUE(Ok()); }

void SetProductIni(const std::string& section, const std::string& key, const char* value) {
    // A null pointer leaves the optional empty, while "" becomes a value that is present but
    // empty.
    std::optional<std::string> v;
    if (value != nullptr) v = std::string(value);
    ASSERT_TRUE(ZelProfileWrite(ZelGetProductIniPath().c_str(), section, key, v));
}

void SetPreferenceIni(UINT nSection, const std::string& key, const char* value) {
    std::optional<std::string> v;
    if (value != nullptr) v = std::string(value);
    ASSERT_TRUE(ZelProfileWrite(PrefGetIniFileForSection(nSection), ZelGetString(nSection), key, v));
}

CurrentFolderScope::CurrentFolderScope(const std::string& folder) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderScope::~CurrentFolderScope() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing, for example when the earlier
    // folder is gone.
    std::filesystem::current_path(m_previous, ec);
}
