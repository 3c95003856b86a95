/*
 * Drives the registry functions through both of their forms: the Windows-shaped calls with
 * handles, sizes and return codes, and the ZelReg helpers that take a root and a path. What is
 * written lands in registry.txt files under the fixture's temporary folder, which some tests read
 * as text or replace with text of their own. Clearing the cache between a write and a read makes
 * the second one parse the file again, so it tests what was stored and not what was remembered.
 */
#include "ConfigTestSupport.h"

#include "ZelRegistry.h"

#include <cstring>
#include <string>

namespace {

class RegistryTest : public TempConfigTest {};

TEST_F(RegistryTest, ScopesAreSeparateFiles) {
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "Software\\Maker\\Product", "Path", "user"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, "Software\\Maker\\Product", "Path", "machine"));
    // Key paths and value names are matched without regard to case.
    EXPECT_EQ(ZelRegReadString(HKEY_CURRENT_USER, "software\\MAKER\\product", "PATH"), "user");
    EXPECT_EQ(ZelRegReadString(HKEY_LOCAL_MACHINE, "Software\\Maker\\Product", "Path"), "machine");
    EXPECT_NE(ReadFile(Folder() + "/registry.txt").find("\"Path\"=\"user\""), std::string::npos);
    // The machine scope has its own file, by default in a machine folder below the user's one.
    EXPECT_NE(ReadFile(Folder() + "/machine/registry.txt").find("\"Path\"=\"machine\""), std::string::npos);

    // The machine folder can be moved elsewhere.
    std::string other = Root() + "/othermachine";
    setenv("ZEL_MACHINE_CONFIG", other.c_str(), 1);
    // The cache isn't cleared between setenv and this read: the new folder is noticed by itself,
    // and the value stored under the old one is no longer seen.
    EXPECT_EQ(ZelRegReadString(HKEY_LOCAL_MACHINE, "Software\\Maker\\Product", "Path"), std::nullopt);
    ASSERT_TRUE(ZelRegWriteDword(HKEY_LOCAL_MACHINE, "K", "D", 7));
    // A DWORD is stored as eight hexadecimal digits, 7 as 00000007.
    EXPECT_NE(ReadFile(other + "/registry.txt").find("dword:00000007"), std::string::npos);
    // TearDown puts back XDG_CONFIG_HOME alone, so a test that sets this variable takes it away
    // itself.
    unsetenv("ZEL_MACHINE_CONFIG");
}

TEST_F(RegistryTest, OpenCreateAndReturnCodes) {
    HKEY k = nullptr;
    EXPECT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Absent", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    DWORD disp = 0;
    // One call makes A, A\B and A\B\C. The second call below differs in case, finds the same key
    // and reports it as existing.
    ASSERT_EQ(ZelRegCreateKeyEx(HKEY_CURRENT_USER, "A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ZelRegCloseKey(k);
    ASSERT_EQ(ZelRegCreateKeyEx(HKEY_CURRENT_USER, "a\\b\\c", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    // Values of each kind, and the size protocol of the query.
    const BYTE blob[3] = {1, 0, 255};
    DWORD seven = 7;
    // The size 6 counts the NUL of "hello", and the queries below give back the same 6.
    ASSERT_EQ(ZelRegSetValueEx(k, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);
    ASSERT_EQ(ZelRegSetValueEx(k, "Num", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), ERROR_SUCCESS);
    ASSERT_EQ(ZelRegSetValueEx(k, "Blob", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
    // A null name sets the key's default value, which is read back under "". Size 4 leaves the NUL
    // out, yet the text read back below is terminated.
    ASSERT_EQ(ZelRegSetValueEx(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 4), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // With no buffer the call gives just the type and the size needed.
    EXPECT_EQ(ZelRegQueryValueEx(k, "TEXT", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 6u);
    char small[3];
    size = sizeof small;
    // A buffer of 3 is too small for 6 bytes: the call reports it and replaces the size with the 6
    // that are needed.
    EXPECT_EQ(ZelRegQueryValueEx(k, "Text", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    BYTE buf[16];
    size = sizeof buf;
    EXPECT_EQ(ZelRegQueryValueEx(k, "blob", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // Built with an explicit length, because the blob has a NUL in the middle.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size), std::string("\x01\x00\xff", 3));
    size = sizeof buf;
    EXPECT_EQ(ZelRegQueryValueEx(k, "", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "dflt");
    EXPECT_EQ(ZelRegQueryValueEx(k, "Nothing", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    ZelRegCloseKey(k);

    // A read-only handle refuses changes.
    ASSERT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "A\\B\\C", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(ZelRegSetValueEx(k, "X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), ERROR_ACCESS_DENIED);
    ZelRegCloseKey(k);

    // Everything survives a fresh read of the file.
    ZelRegResetCache();
    EXPECT_EQ(ZelRegReadDword(HKEY_CURRENT_USER, "A\\B\\C", "num"), 7u);
    EXPECT_EQ(ZelRegReadString(HKEY_CURRENT_USER, "A\\B\\C", ""), "dflt");
}

TEST_F(RegistryTest, EnumerateInCreationOrder) {
    for (const char* name : {"Zeta", "alpha", "Mid"}) ASSERT_TRUE(ZelRegWriteDword(HKEY_CURRENT_USER, std::string("P\\") + name, "v", 1));
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "P", "second", "2"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "P", "first", "1"));
    HKEY k = nullptr;
    ASSERT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_READ, &k), ERROR_SUCCESS);
    std::vector<std::string> keys, values;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // Both a limit going in and a length coming out, so it is set again for each call;
        // otherwise the length of one name would be the limit for the next.
        DWORD n = sizeof name;
        LONG rc = ZelRegEnumKeyEx(k, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        EXPECT_EQ(n, std::strlen(name));
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name, type = 0;
        BYTE data[16];
        DWORD size = sizeof data;
        LONG rc = ZelRegEnumValue(k, i, name, &n, nullptr, &type, data, &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        // The values of P were written as strings, so the bytes can be read as C text.
        values.push_back(std::string(name) + "=" + reinterpret_cast<char*>(data));
    }
    // Two bytes can't hold "Zeta" and its NUL.
    DWORD tiny = 2;
    EXPECT_EQ(ZelRegEnumKeyEx(k, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    ZelRegCloseKey(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    EXPECT_EQ(values, (std::vector<std::string>{"second=2", "first=1"}));
}

TEST_F(RegistryTest, DeleteValuesKeysAndTrees) {
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "T\\Sub\\Leaf", "v", "x"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "T", "keep", "y"));
    HKEY t = nullptr, leaf = nullptr;
    ASSERT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "T", 0, KEY_ALL_ACCESS, &t), ERROR_SUCCESS);
    ASSERT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "T\\Sub\\Leaf", 0, KEY_ALL_ACCESS, &leaf), ERROR_SUCCESS);
    EXPECT_EQ(ZelRegDeleteKey(t, "Sub"), ERROR_ACCESS_DENIED);  // has a sub-key
    EXPECT_EQ(ZelRegDeleteValue(leaf, "V"), ERROR_SUCCESS);
    EXPECT_EQ(ZelRegDeleteValue(leaf, "V"), ERROR_FILE_NOT_FOUND);
    // A path of several parts may be deleted through a handle further up. T\Sub itself stays, now
    // without sub-keys.
    EXPECT_EQ(ZelRegDeleteKey(t, "sub\\leaf"), ERROR_SUCCESS);
    // The open handle now names a deleted key.
    EXPECT_EQ(ZelRegSetValueEx(leaf, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
    ZelRegCloseKey(leaf);
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "T\\Sub\\Again\\Deep", "v", "x"));
    // Unlike ZelRegDeleteKey, this takes the sub-keys along: Again and Deep go with Sub, and the
    // next call no longer finds it.
    EXPECT_EQ(ZelRegDeleteTree(t, "SUB"), ERROR_SUCCESS);
    EXPECT_EQ(ZelRegDeleteKey(t, "Sub"), ERROR_FILE_NOT_FOUND);
    ZelRegCloseKey(t);
    EXPECT_TRUE(ZelRegSubKeyNames(HKEY_CURRENT_USER, "T").empty());
    EXPECT_EQ(ZelRegReadString(HKEY_CURRENT_USER, "T", "keep"), "y");
}

TEST_F(RegistryTest, UnwritableScopeReportsTheFailureAndKeepsTheOldState) {
    // The machine folder cannot be made below a plain file.
    WriteFile(Root() + "/plain", "x");
    setenv("ZEL_MACHINE_CONFIG", (Root() + "/plain/machine").c_str(), 1);
    HKEY k = nullptr;
    EXPECT_EQ(ZelRegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(k, nullptr);
    // A root handle can be used directly, without opening a key first.
    EXPECT_EQ(ZelRegSetValueEx(HKEY_LOCAL_MACHINE, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
              ERROR_ACCESS_DENIED);
    // The refused value mustn't linger in memory either: a reader would see something that is on
    // no disk.
    EXPECT_EQ(ZelRegReadString(HKEY_LOCAL_MACHINE, "", "v"), std::nullopt);
    EXPECT_TRUE(ZelRegSubKeyNames(HKEY_LOCAL_MACHINE, "").empty());
    unsetenv("ZEL_MACHINE_CONFIG");
}

TEST_F(RegistryTest, ClassesRootLivesUnderUserClasses) {
    ASSERT_TRUE(ZelRegWriteDword(HKEY_CLASSES_ROOT, "Prog.Id\\Settings", "Multiple Instances", 1));
    // Stored through one root and found through the other, so both names lead to one key.
    EXPECT_EQ(ZelRegReadDword(HKEY_CURRENT_USER, "Software\\Classes\\Prog.Id\\Settings", "Multiple Instances"), 1u);
}

TEST_F(RegistryTest, OddTextRoundTripsAndDamageIsSkipped) {
    std::string odd = "quote\" back\\slash\nnew line\x01";
    // The bracket, quotes, backslash, line break and control character could each be taken for
    // part of the file's own syntax, so they have to be escaped when written and restored when
    // read.
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, "K]ey%\\Name", "va\"l", odd));
    ZelRegResetCache();
    EXPECT_EQ(ZelRegReadString(HKEY_CURRENT_USER, "K]ey%\\Name", "va\"l"), odd);

    // Damage costs the line it is on, not the file: a value ahead of any key, hex digits that
    // aren't, a string without its closing quote and a stray line are mixed with good entries that
    // must still load.
    WriteFile(Folder() + "/registry.txt",
              "ZELREG 1\n\"orphan\"=\"no key\"\n[Good]\n\"a\"=dword:0000000a\n\"b\"=hex:zz\n\"c\"=\"unclosed\n"
              "garbage line\n[Also]\n\"d\"=hex(7):61,00,00\n[Unclosed\n");
    ZelRegResetCache();
    // The stored digits are hexadecimal: 0000000a is 10.
    EXPECT_EQ(ZelRegReadDword(HKEY_CURRENT_USER, "Good", "a"), 10u);
    EXPECT_EQ(ZelRegValueNames(HKEY_CURRENT_USER, "Good"), std::vector<std::string>{"a"});
    HKEY k = nullptr;
    ASSERT_EQ(ZelRegOpenKeyEx(HKEY_CURRENT_USER, "Also", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // The number in hex(7) is the value's type, 7 being REG_MULTI_SZ, and the three listed bytes
    // give the size 3.
    EXPECT_EQ(ZelRegQueryValueEx(k, "d", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(size, 3u);
    ZelRegCloseKey(k);
}

}  // namespace
