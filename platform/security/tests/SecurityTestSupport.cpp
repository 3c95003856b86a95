/*
 * Gives each test a private environment by pointing the configuration variables into a temporary
 * folder and resetting state that outlives a test within the process. The standard store is built
 * through the administration calls, so tests start from a file the real code wrote.
 */
#include "SecurityTestSupport.h"

#include "ZelAudit.h"
#include "ZelLogonDialogs.h"
#include "ZelPasswordHash.h"
#include "ZelRegistry.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityService.h"
#include "ZelSiteKey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

void SecurityTest::SetUp() {
    ASSERT_TRUE(m_temp.Ok());
    // Must be set before StorePath() and KeyPath() are used, as both build on it.
    m_root = m_temp.Path();
    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    unsetenv("ZEL_MACHINE_CONFIG");
    setenv("ZEL_SECURITY_FILE", StorePath().c_str(), 1);
    setenv("ZEL_SITE_KEY_FILE", KeyPath().c_str(), 1);
    // The resets follow the environment changes, so nothing cached under an earlier test's folder
    // is used with the new one.
    ZelRegResetCache();
    ZelAuditResetSwitchCache();
    ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
    ZelSetLogonPrompter(nullptr);
    ZelSecurityResetForTests();
}

void SecurityTest::TearDown() {
    // Drops a key path set by a test, which would otherwise win over ZEL_SITE_KEY_FILE in the next
    // one.
    ZelSetSiteKeyFilePath("");
    ZelSecurityResetForTests();
    ZelSetLogonPrompter(nullptr);
    ZelRegResetCache();
}

// Order matters: namespaces come first, users and classes before grants, and class and database
// before the sign-on that joins them.
void SecurityTest::BuildStandardStore() {
    ASSERT_EQ(ZelSecAddNamespace("Sales"), 0);
    ASSERT_EQ(ZelSecAddNamespace("Audit"), 0);
    ASSERT_EQ(ZelSecSetDefaultNamespace("Sales"), 0);
    ASSERT_EQ(ZelSecAddUserClass("Sales", "Analyst", "Reads the order tables"), 0);
    ASSERT_EQ(ZelSecAddUserClass("Sales", "Manager", "Edits the catalog"), 0);
    ASSERT_EQ(ZelSecAddDatabase("Sales", "Orders", "sec;host;Orders;phys"), 0);
    ASSERT_EQ(ZelSecAddUser("Sales", "alice", kAlicePassword), 0);
    ASSERT_EQ(ZelSecAddUser("Sales", "bob", kBobPassword), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "alice", "Analyst"), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "alice", "Manager"), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "bob", "Analyst"), 0);
    ASSERT_EQ(ZelSecAddSignon("Sales", "Analyst", "Orders", "orders_ro", kDbSecret), 0);
}

// A file that cannot be opened gives empty text, not an error.
std::string SecurityTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void SecurityTest::WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
