// The registered user name and company: which settings scope wins, and how
// long a name may be.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FileLocTestSupport.h"
#include "ZelDocumentServices.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"

namespace {

class PersonalisationTest : public ::testing::Test {
protected:
    void SetUp() override { ZelRegResetCache(); }
    void TearDown() override { ZelRegResetCache(); }

    static std::string Key(const char* lpszSubKey) {
        return ZelGetProductRegistryKey() + "\\UserRegistration\\" + lpszSubKey;
    }
    static std::string Name() {
        ZelDocumentServices services;
        CString name;
        services.GetUserName(name);
        return name.GetString();
    }
    static std::string Company() {
        ZelDocumentServices services;
        CString company;
        services.GetCompany(company);
        return company.GetString();
    }

    TempTree m_tree;
    EnvScope m_user{"XDG_CONFIG_HOME", m_tree.MakeFolder("user")};
    EnvScope m_machine{"ZEL_MACHINE_CONFIG", m_tree.MakeFolder("machine")};
};

TEST_F(PersonalisationTest, TheUsersOwnRegistrationComesBeforeTheMachinesAndTheClasses) {
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(Company(), "");
    // Each value is the default value of its own sub-key.
    ASSERT_TRUE(ZelRegWriteString(HKEY_CLASSES_ROOT, Key("User"), "", "Classes Name"));
    EXPECT_EQ(Name(), "Classes Name");
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, Key("User"), "", "Machine Name"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, Key("Company"), "", "Machine & Co"));
    EXPECT_EQ(Name(), "Machine Name");
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, Key("User"), "", "Ada Lind"));
    EXPECT_EQ(Name(), "Ada Lind");
    EXPECT_EQ(Company(), "Machine & Co");
    // A named value of the key is not the registration.
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, Key("Company"), "Company", "Elsewhere"));
    EXPECT_EQ(Company(), "Machine & Co");
}

TEST_F(PersonalisationTest, ANameKeepsItsFirst255CharactersWhole) {
    std::string longName;
    for (int i = 0; i < 300; ++i) longName += "\xC3\xA9";  // é, two bytes each
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, Key("User"), "", longName));
    EXPECT_EQ(Name(), longName.substr(0, 2 * 255));
}

}  // namespace
