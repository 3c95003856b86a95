/*
 * Checks the security store at three levels: the text form and its parser, the sealing of secrets
 * under a site key, and the administration calls that change the file. Several tests build the
 * standard store on disk and look at it both as parsed records and as raw bytes, since a secret
 * can read back correctly and still stand in clear in the file. Where input is refused, several
 * checks also cover what is left behind: an emptied output or a file whose bytes did not change.
 */
#include "SecurityTestSupport.h"

#include "ZelPasswordHash.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityStore.h"
#include "ZelSiteKey.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Masks off the file type bits so that the result compares directly with a mode such as 0600. A
// failed stat is recorded, but the test goes on.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Replaces the first occurrence of `from` (which must be there).
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // A missing `from` is recorded as a failure and the text comes back unchanged.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST_F(SecurityTest, PasswordsAreStoredAsSaltedHashesOnly) {
    BuildStandardStore();
    ASSERT_EQ(ZelSecAddUser("Audit", "carol", kAlicePassword), 0);  // same password as alice
    ZelSecurityStore store;
    ASSERT_EQ(ZelLoadSecurityStore(StorePath(), store), 0);
    const ZelSecUser* alice = store.FindNamespace("Sales")->FindUser("alice");
    const ZelSecUser* carol = store.FindNamespace("Audit")->FindUser("carol");
    ASSERT_TRUE(alice && carol);
    EXPECT_TRUE(ZelVerifyPassword(alice->passwordHash, kAlicePassword));
    EXPECT_FALSE(ZelVerifyPassword(alice->passwordHash, kBobPassword));
    EXPECT_NE(alice->passwordHash, kAlicePassword);
    EXPECT_NE(alice->passwordHash, carol->passwordHash);  // salted
    // With position 0, rfind can match only at the very start, so this is a prefix test: 0 when
    // the prefix is there, npos when it is not.
    EXPECT_EQ(alice->passwordHash.rfind("$argon2id$", 0), 0u);

    const std::string bytes = ReadFile(StorePath());
    EXPECT_EQ(bytes.find(kAlicePassword), std::string::npos);
    EXPECT_EQ(bytes.find(kBobPassword), std::string::npos);
    EXPECT_EQ(ModeOf(StorePath()), 0600u);
}

TEST_F(SecurityTest, SignonSecretIsSealedInTheFile) {
    BuildStandardStore();
    const std::string bytes = ReadFile(StorePath());
    EXPECT_EQ(bytes.find(kDbSecret), std::string::npos);
    // The database user name stays readable. Finding it also shows that the sign-on record was
    // written, so the search for the secret above did not pass on an empty text.
    EXPECT_NE(bytes.find("orders_ro"), std::string::npos);
    EXPECT_EQ(ModeOf(KeyPath()), 0600u);
    EXPECT_EQ(ReadFile(KeyPath()).find(kDbSecret), std::string::npos);

    ZelSecurityStore store;
    ASSERT_EQ(ZelLoadSecurityStore(StorePath(), store), 0);
    const std::string sealed = store.FindNamespace("Sales")->signons.at(0).sealedPassword;
    std::string plain;
    ASSERT_EQ(ZelOpenSecret(sealed, plain), 0);
    EXPECT_EQ(plain, kDbSecret);

    // Sealing twice gives different texts; a changed byte does not open.
    std::string again;
    ASSERT_EQ(ZelSealSecret(kDbSecret, again), 0);
    EXPECT_NE(again, sealed);
    std::string tampered = sealed;
    // A final '0' becomes '1' and any other character becomes '0', so the text differs in every
    // case and still ends in a hex digit.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(ZelOpenSecret(tampered, plain), ZEL_AS_SECRET_UNAVAILABLE);
    // `plain` still held the secret from the successful open, so this shows that a failed open
    // clears its output.
    EXPECT_TRUE(plain.empty());
}

TEST_F(SecurityTest, ProcessKeyFileWinsAndOpensTheSameBoxes) {
    const std::string own = Root() + "/own.key";
    // Nothing has created this file yet. The first seal makes it, which is why its mode can be
    // checked afterwards.
    ZelSetSiteKeyFilePath(own);
    EXPECT_EQ(ZelSiteKeyFilePath(), own);
    std::string sealed, plain;
    ASSERT_EQ(ZelSealSecret("box-text", sealed), 0);
    EXPECT_EQ(ModeOf(own), 0600u);
    // The bytes behind the text form open through the box call as well.
    std::vector<unsigned char> box;
    // Skips the four leading characters, then turns each pair of hex digits into one byte. A text
    // of 10 characters gives i = 4, 6 and 8, so three bytes.
    for (std::size_t i = 4; i + 1 < sealed.size(); i += 2)
        box.push_back(static_cast<unsigned char>(std::stoi(sealed.substr(i, 2), nullptr, 16)));
    ASSERT_EQ(ZelOpenSecretBox(box.data(), box.size(), plain), 0);
    EXPECT_EQ(plain, "box-text");
    EXPECT_EQ(ZelOpenSecretBox(box.data(), 10, plain), ZEL_AS_SECRET_UNAVAILABLE);
    EXPECT_TRUE(plain.empty());

    ZelSetSiteKeyFilePath("");
    EXPECT_EQ(ZelSiteKeyFilePath(), KeyPath());   // back to the environment's file
    EXPECT_EQ(ZelOpenSecret(sealed, plain), ZEL_AS_SECRET_UNAVAILABLE);
}

TEST_F(SecurityTest, TextFormRoundTripsAwkwardTexts) {
    ZelSecurityStore store;
    ZelSecNamespace ns;
    ns.name = "N s";
    // Tab and newline separate fields and records in the text form, so they must be escaped to
    // survive. In the literal, "\there" is a tab followed by "here".
    ns.classes.push_back({3, "Class\\One", "tab\there\nline\x01"});
    ns.databases.push_back({9, "DB", "a;b\tc"});
    store.namespaces.push_back(ns);
    // Differs from the namespace name only in letter case. The parse below succeeds only if the
    // default is matched without regard to case.
    store.defaultNamespace = "n S";
    const std::string text = ZelFormatSecurityStore(store);
    ZelSecurityStore back;
    ASSERT_EQ(ZelParseSecurityStore(text, back), 0);
    EXPECT_EQ(ZelFormatSecurityStore(back), text);
    EXPECT_EQ(back.namespaces.at(0).classes.at(0).description, "tab\there\nline\x01");
    EXPECT_EQ(back.namespaces.at(0).databases.at(0).definition, "a;b\tc");
}

TEST_F(SecurityTest, DamagedTextIsRefusedWhole) {
    BuildStandardStore();
    const std::string good = ReadFile(StorePath());
    ZelSecurityStore store;
    // Shows that the undamaged text is accepted, so each refusal below comes from its damage. It
    // also fills `store`, from which the table takes bob's hash.
    ASSERT_EQ(ZelParseSecurityStore(good, store), 0);
    std::size_t signonAt = good.find("signon\t");
    ASSERT_NE(signonAt, std::string::npos);
    // The + 1 takes the newline too: a record starting at 100 with its newline at 140 gives 41
    // characters.
    const std::string signonLine = good.substr(signonAt, good.find('\n', signonAt) - signonAt + 1);
    const std::string clearSignon = "signon\tSales\t1\t1\torders_ro\tDb-Secret-Value-42\n";
    // Each text differs from the good one by one kind of damage. The standard store gives Analyst
    // id 1 and Manager id 2, so class 9 is unknown and bob's membership of 1 is a repeat. The
    // "$m=" case puts eight nines before the digits already there: a cost of 8 would read as
    // 999999998. The table must be complete before the loop, which empties `store`.
    const std::pair<const char*, std::string> cases[] = {
        {"no header", good.substr(good.find('\n') + 1)},
        {"other version", Replace(good, "zelvorant-security\t1", "zelvorant-security\t2")},
        {"cut mid-line", good.substr(0, good.size() - 3)},
        {"unknown record", good + "admin\tSales\talice\n"},
        {"member of unknown class", good + "member\tSales\tbob\t9\n"},
        {"duplicate member", good + "member\tSales\tbob\t1\n"},
        {"duplicate user", good + "user\tSales\tBOB\t" + store.FindNamespace("Sales")->FindUser("bob")->passwordHash + "\n"},
        {"record before its namespace", Replace(good, "namespace\tSales\n", "") + "namespace\tSales\n"},
        {"password in clear", Replace(good, signonLine, clearSignon)},
        {"hash not a hash", Replace(good, "$argon2id$", "plain$")},
        {"hash asking for gigabytes", Replace(good, "$m=", "$m=99999999")},
        {"bad escape", good + "class\tSales\t5\tX\\q\t\n"},
        {"bad id", good + "class\tSales\t0\tZero\t\n"},
        {"missing field", good + "class\tSales\t5\tFive\n"},
        {"default names nothing", Replace(good, "default\tSales", "default\tGone")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Leaves one namespace in `store` before every parse. Without it, the emptiness check
        // would pass from the second case on even if the parser left its output alone.
        store.namespaces.resize(1);
        EXPECT_EQ(ZelParseSecurityStore(text, store), ZEL_AS_STORE_DAMAGED);
        EXPECT_TRUE(store.namespaces.empty());
    }
}

TEST_F(SecurityTest, AdministrationNeverOverwritesADamagedFile) {
    BuildStandardStore();
    const std::string damaged = ReadFile(StorePath()) + "garbage\n";
    WriteFile(StorePath(), damaged);
    EXPECT_EQ(ZelSecAddUser("Sales", "dave", "Dave-Pass-4"), ZEL_AS_STORE_DAMAGED);
    EXPECT_EQ(ZelSecAddNamespace("More"), ZEL_AS_STORE_DAMAGED);
    // Compares the whole file, so even a rewrite that kept the records but dropped the bad line
    // would fail.
    EXPECT_EQ(ReadFile(StorePath()), damaged);
}

TEST_F(SecurityTest, AdministrationRefusesBadNamesAndDuplicates) {
    BuildStandardStore();
    EXPECT_EQ(ZelSecAddNamespace("SALES"), ZEL_AS_ALREADY_EXISTS);
    EXPECT_EQ(ZelSecAddNamespace(""), ZEL_AS_BAD_ARGUMENT);
    EXPECT_EQ(ZelSecAddNamespace(std::string(kZelSecurityMaxText + 1, 'n')), ZEL_AS_BAD_ARGUMENT);
    // Written as it stands, this name would end its own record and start a second user record.
    EXPECT_EQ(ZelSecAddUser("Sales", "eve\nuser\tSales\tx", "Eve-Pass-5"), ZEL_AS_BAD_ARGUMENT);
    EXPECT_EQ(ZelSecAddUser("Sales", "Bob", "Other-Pass"), ZEL_AS_ALREADY_EXISTS);
    EXPECT_EQ(ZelSecAddUser("Sales", "frank", ""), ZEL_AS_BAD_ARGUMENT);
    EXPECT_EQ(ZelSecAddUser("Nowhere", "frank", "Frank-Pass"), ZEL_AS_UNKNOWN_NAMESPACE);
    EXPECT_EQ(ZelSecGrantUserClass("Sales", "bob", "Analyst"), ZEL_AS_ALREADY_EXISTS);
    // Must come before the class is added below, because the refusal depends on "Auditor" not
    // existing yet.
    EXPECT_EQ(ZelSecAddSignon("Sales", "Auditor", "Orders", "u", "p"), ZEL_AS_NOT_FOUND);
    int id = 0;
    ASSERT_EQ(ZelSecAddUserClass("Sales", "Auditor", "", &id), 0);
    // Analyst and Manager took ids 1 and 2.
    EXPECT_EQ(id, 3);
}
