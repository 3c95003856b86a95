// A fixture that gives each test its own configuration folder, security file
// and site key, with cheap password hashes, and a small security file:
//   namespace "Sales" (the default) and namespace "Audit"
//   classes "Analyst", "Manager"; database "Orders"
//   user "alice" (classes Analyst and Manager), user "bob" (Analyst only)
//   sign-on of Analyst for Orders: "orders_ro" / kDbSecret
#pragma once

#include <gtest/gtest.h>

#include <string>
#include "ZelTestFolder.h"

class SecurityTest : public ::testing::Test {
protected:
    static constexpr const char* kAlicePassword = "Alice-Right-Pass-1";
    static constexpr const char* kBobPassword = "Bob-Right-Pass-2";
    static constexpr const char* kDbSecret = "Db-Secret-Value-42";

    void SetUp() override;
    void TearDown() override;

    // Writes the security file described above.
    void BuildStandardStore();
    std::string Root() const { return m_root; }
    std::string StorePath() const { return m_root + "/security.txt"; }
    std::string KeyPath() const { return m_root + "/keys/site.key"; }
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& text);

private:
    zeltest::TempFolder m_temp{"zelsec"};
    std::string m_root;
};
