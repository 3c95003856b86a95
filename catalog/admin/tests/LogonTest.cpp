// The database logon record: keys and values, the own-logon switch, the
// sealed stored form and the older masked forms.
#include "AdminTestSupport.h"
#include "catalog/admin/AtDbLogIn.h"
#include "ZelTextIds.h"

#include <sys/stat.h>

namespace {

// Takes a logon record through setting, storing and loading, and checks what can be read from its
// values at each stage. Saving seals the values with the key in the site key file, and loading
// needs the same key to open them. The fixture points to a key path in the test's own folder, so
// key handling starts afresh for each test. Records in the older masked forms are built byte by
// byte by OldRecordBytes and loaded while a CatalogVersionScope announces their version. The last
// test instead drives the isolation levels through a fake environment.
class LogonTest : public AdminTest {};

// The bytes of a record as a program before the sealed form wrote it: the
// values masked, then the switch and two levels.
Bytes OldRecordBytes(BYTE mask, const std::string& user, const std::string& password, bool bTwoLevels) {
    // Masking is a plain XOR of each byte, so applying the same mask again gives the text back.
    auto masked = [mask](const std::string& s) {
        Bytes b;
        for (char c : s) b.push_back(static_cast<BYTE>(static_cast<BYTE>(c) ^ mask));
        return b;
    };
    // A string is one length byte followed by its characters, so "tiger" becomes 5 and five bytes.
    // This holds only for short strings, since the length is cut to a byte.
    auto str = [](const Bytes& b) { return Cat({Bytes{static_cast<BYTE>(b.size())}, b}); };
    const std::string keyUser = "UserName", keyPassword = "Password";
    // The map is a count of 2 and then key and value pairs. Only the values are masked; the keys
    // stand in clear.
    Bytes map = Cat({W(2), str(Bytes(keyPassword.begin(), keyPassword.end())), str(masked(password)),
                     str(Bytes(keyUser.begin(), keyUser.end())), str(masked(user))});
    if (bTwoLevels) return Cat({map, W(0), W(3), W(2)});
    // The oldest form has a single level after the switch word. The cast stores -2 as 0xFFFE,
    // which must be read back with its sign.
    return Cat({map, W(0), W(static_cast<WORD>(-2))});
}

TEST_F(LogonTest, OnlyTheTwoKeysTakeValues) {
    AtDbLogIn logIn;
    // An id that is neither of the two keys is turned down by both calls, and nothing is added for
    // it.
    EXPECT_FALSE(logIn.SetValue(40000, "x"));
    CString value;
    EXPECT_FALSE(logIn.GetValue(40000, value));
    ASSERT_TRUE(logIn.SetValue(IDS_LOGON_KEY_USER, "scott"));
    ASSERT_TRUE(logIn.GetValue(IDS_LOGON_KEY_USER, value));
    EXPECT_EQ(std::string(value), "scott");
}

TEST_F(LogonTest, OwnLogonEmptiesTheValues) {
    AtDbLogIn logIn;
    logIn.SetUseOwnLogon(FALSE);
    logIn.SetValue(IDS_LOGON_KEY_USER, "scott");
    logIn.SetValue(IDS_LOGON_KEY_PASSWORD, "tiger");
    // Switching own logon on wipes the values at once. Switching it off again finds the keys still
    // there, so GetValue succeeds but gives empty text.
    logIn.SetUseOwnLogon(TRUE);
    logIn.SetUseOwnLogon(FALSE);
    CString value;
    EXPECT_TRUE(logIn.GetValue(IDS_LOGON_KEY_PASSWORD, value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(logIn.GetValue(IDS_LOGON_KEY_USER, value));
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(LogonTest, ValuesAreNeverStoredInClear) {
    AtDbLogIn logIn;
    logIn.SetUseOwnLogon(FALSE);
    logIn.SetValue(IDS_LOGON_KEY_USER, "scott-the-user");
    logIn.SetValue(IDS_LOGON_KEY_PASSWORD, "tiger-secret");
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { logIn.Serialize(ar); });
    for (const std::string& secret : {std::string("scott-the-user"), std::string("tiger-secret")}) {
        EXPECT_FALSE(Contains(bytes, secret));
        std::string masked;
        // Looks for the masked text as well, because a value written in the older form would pass
        // the clear-text check above.
        for (char c : secret) masked.push_back(static_cast<char>(c ^ AT_SECRET_MASK_CURRENT));
        EXPECT_FALSE(Contains(bytes, masked));
    }
    // The key file exists, for its owner only.
    struct stat st;
    // No test code made this file: storing the record did. A failed stat must end the test, since
    // st would hold no usable mode.
    ASSERT_EQ(stat(AtGetSiteKeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    AtDbLogIn back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsEqual(logIn));
    CString value;
    ASSERT_TRUE(back.GetValue(IDS_LOGON_KEY_PASSWORD, value));
    EXPECT_EQ(std::string(value), "tiger-secret");
}

TEST_F(LogonTest, AnotherSiteKeyCannotOpenTheValues) {
    AtDbLogIn logIn;
    logIn.SetUseOwnLogon(FALSE);
    logIn.SetValue(IDS_LOGON_KEY_PASSWORD, "tiger");
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { logIn.Serialize(ar); });
    // The path changes between storing and loading, so the load works with a different key. It
    // does not throw; the value is simply missing afterwards.
    AtSetSiteKeyPath((m_dir + "/other.key").c_str());
    AtDbLogIn back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    CString value;
    EXPECT_FALSE(back.GetValue(IDS_LOGON_KEY_PASSWORD, value));
    EXPECT_TRUE(value.IsEmpty());
    // The result of unlink is not checked, so it does not matter whether a file came into being at
    // the second path.
    unlink((m_dir + "/other.key").c_str());
}

TEST_F(LogonTest, OlderMaskedFormsAreReadAndSealedOnSave) {
    struct Case {
        WORD version;
        BYTE mask;
        // Versions 15926 and 15927 lie on either side of the change of mask, and 15300 also has
        // the single level.
        bool twoLevels;
    } cases[] = {{15926, AT_SECRET_MASK_OLD, true}, {15927, AT_SECRET_MASK_CURRENT, true},
                 {15300, AT_SECRET_MASK_OLD, false}};
    for (const Case& c : cases) {
        AtDbLogIn read;
        {
            // The scope must end before the record is stored again, so that the old version
            // applies to the load alone.
            CatalogVersionScope version(c.version);
            LoadBytes(OldRecordBytes(c.mask, "scott", "tiger", c.twoLevels),
                      [&](MFCArchive& ar) { read.Serialize(ar); });
        }
        CString value;
        ASSERT_TRUE(read.GetValue(IDS_LOGON_KEY_PASSWORD, value)) << c.version;
        EXPECT_EQ(std::string(value), "tiger");
        EXPECT_FALSE(read.GetUseOwnLogon());
        if (c.twoLevels) {
            EXPECT_EQ(read.GetReadIsolationLevel(), 3);
            EXPECT_EQ(read.GetSecondIsolationLevel(), 2);
        } else {
            // The one stored level fills both fields.
            EXPECT_EQ(read.GetReadIsolationLevel(), -2);
            EXPECT_EQ(read.GetSecondIsolationLevel(), -2);
        }
        const Bytes saved = StoreBytes([&](MFCArchive& ar) { read.Serialize(ar); });
        // Storing also moves the record in memory to the sealed form, not just the bytes written.
        EXPECT_EQ(read.GetSecretForm(), AT_SECRET_PROTECTED);
        EXPECT_FALSE(Contains(saved, "tiger"));
        AtDbLogIn again;
        LoadBytes(saved, [&](MFCArchive& ar) { again.Serialize(ar); });
        ASSERT_TRUE(again.GetValue(IDS_LOGON_KEY_PASSWORD, value));
        EXPECT_EQ(std::string(value), "tiger");
        ASSERT_TRUE(again.GetValue(IDS_LOGON_KEY_USER, value));
        EXPECT_EQ(std::string(value), "scott");
    }
}

TEST_F(LogonTest, SaveWithoutAKeyFailsRatherThanWriteInClear) {
    AtDbLogIn read;
    {
        // Starting from a masked record means that loading needs no key, so the failure below
        // belongs to the save alone.
        CatalogVersionScope version(15927);
        LoadBytes(OldRecordBytes(AT_SECRET_MASK_CURRENT, "scott", "tiger", true),
                  [&](MFCArchive& ar) { read.Serialize(ar); });
    }
    // No file can be created under this path, so there is no key to seal with.
    AtSetSiteKeyPath("/proc/no-such-folder/site.key");
    EXPECT_THROW(StoreBytes([&](MFCArchive& ar) { read.Serialize(ar); }), CArchiveException);
    CString value;
    // The failed save leaves the record whole: the password is still readable, and a later save
    // can succeed.
    ASSERT_TRUE(read.GetValue(IDS_LOGON_KEY_PASSWORD, value));
    EXPECT_EQ(std::string(value), "tiger");
}

TEST_F(LogonTest, InitialAndResetLevelsFollowTheDatabase) {
    FakeAdminEnvironment env;
    AtAdminEnvironmentScope scope(&env);
    env.sqlEnv = TRUE;
    env.attached = TRUE;
    // The fake environment tests only whether a key is present, so the 1s carry no meaning. With
    // -2, 2 and 4 on offer a new record starts at 2, while a reset chooses -2.
    env.features = {{-2, 1}, {2, 1}, {4, 1}};
    AtDbLogIn logIn;
    EXPECT_EQ(logIn.GetReadIsolationLevel(), 2);
    logIn.ResetIsolationLevels();
    EXPECT_EQ(logIn.GetSecondIsolationLevel(), -2);
    env.features = {{0, 1}, {2, 1}};
    AtDbLogIn none;
    EXPECT_EQ(none.GetReadIsolationLevel(), 0);
    // With 5 and 3 on offer the reset takes the lower one, 3.
    env.features = {{5, 1}, {3, 1}};
    none.ResetIsolationLevels();
    EXPECT_EQ(none.GetReadIsolationLevel(), 3);
}

}  // namespace
