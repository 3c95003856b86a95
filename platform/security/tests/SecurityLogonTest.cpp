/*
 * Runs the logon service against a real security file and key file in their good, damaged and
 * exposed states. Most tests build the standard store, open a service handle, log on and then ask
 * what that logon may see. Dialogs are answered by a scripted prompter or, where none is set, come
 * back as cancelled. Output variables often start with odd values, so that a test can tell whether
 * a refusal cleared them or left them alone. A handle carries one logon at a time, and many checks
 * rest on a later logon or a refusal ending the earlier one.
 */
#include "SecurityTestSupport.h"

#include "ZelLogonDialogs.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityService.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
// After a failure the caller may go on with -1.
int NewHandle() {
    int handle = -1;
    EXPECT_EQ(AS_Init(ZelAsInterfaceVersion{}, &handle, kZelAsOptions), 0);
    return handle;
}

// Answers the dialogs from scripted values and counts the questions.
class ScriptedPrompter : public ZelLogonPrompter {
public:
    std::vector<std::pair<std::string, std::string>> logons;  // answered in turn, then cancelled
    int chooseClass = -1;                                    // -1 cancels
    std::string databaseUser, databasePassword;
    bool answerDatabase = false;
    // Also the index of the next answer. A question that is cancelled for want of answers is not
    // counted, so the number never exceeds the size of logons.
    int logonQuestions = 0;
    std::vector<ZelUserClassChoice> lastOffered;

    int AskLogon(const std::string&, const std::string&, std::string& user, std::string& password) override {
        if (static_cast<std::size_t>(logonQuestions) >= logons.size()) return ZEL_AS_CANCELLED;
        user = logons[static_cast<std::size_t>(logonQuestions)].first;
        password = logons[static_cast<std::size_t>(logonQuestions)].second;
        ++logonQuestions;
        return ZEL_AS_OK;
    }
    int ChooseUserClass(const std::vector<ZelUserClassChoice>& offered, int& chosen) override {
        // Recorded before the cancel check, so a test can look at the offer even when the choice
        // was cancelled.
        lastOffered = offered;
        if (chooseClass < 0) return ZEL_AS_CANCELLED;
        chosen = chooseClass;
        return ZEL_AS_OK;
    }
    int AskDatabaseSignon(const std::string&, std::string& user, std::string& password) override {
        // A cancel returns before either output is touched, which lets a test see whether the
        // caller keeps the values it had.
        if (!answerDatabase) return ZEL_AS_CANCELLED;
        user = databaseUser;
        password = databasePassword;
        return ZEL_AS_OK;
    }
    int AskPasswordChange(std::string&, std::string&) override { return ZEL_AS_CANCELLED; }
};

// After a refusal nothing of any logon is left on the handle.
void ExpectNothingGranted(int handle, int staleLogon) {
    ZelAuthHandleInfo info;
    ASSERT_EQ(AS_GetAuthHandleInfo(handle, &info), 0);
    EXPECT_EQ(info.state, ZEL_AUTH_INITIALISED);
    EXPECT_EQ(info.logonHandle, -1);
    EXPECT_EQ(info.userClassId, -1);
    EXPECT_TRUE(info.userName.empty());
    // The 99 must disappear: a refused list call empties its output, so a caller cannot go on with
    // ids from an earlier answer.
    std::vector<int> ids{99};
    EXPECT_NE(VAD_FindUserUserClassList(handle, staleLogon, 64, ids), 0);
    EXPECT_TRUE(ids.empty());
    EXPECT_NE(VAD_FindUserDatabaseList(handle, staleLogon, 64, ids), 0);
    EXPECT_TRUE(ids.empty());
    // Here the opposite rule holds: without a logon the lookup leaves the password it was given as
    // it was.
    std::string user = "keep", password = "keep";
    EXPECT_NE(ZelFindStoredSignon(handle, "Orders", user, password), 0);
    EXPECT_EQ(password, "keep");
}

}  // namespace

TEST_F(SecurityTest, LogonMatrixRefusesEveryBadCaseWithItsCodeAndGrantsNothing) {
    struct Case {
        const char* name;
        // An empty function leaves the file as it is, so the case tests the logon values alone.
        std::function<void(const std::string& store)> damage;  // applied after a first good logon
        const char* ns;
        const char* user;
        const char* password;
        int expected;
    };
    // An unknown user and a user of another namespace get the same code as a wrong password, so
    // the code does not tell which names exist. Only an unknown namespace has a code of its own.
    const Case cases[] = {
        {"right password", nullptr, "Sales", "alice", kAlicePassword, ZEL_AS_OK},
        {"names ignore case", nullptr, "SALES", "Alice", kAlicePassword, ZEL_AS_OK},
        {"wrong password", nullptr, "Sales", "alice", "alice-wrong", ZEL_AS_LOGON_REFUSED},
        {"password differs in case", nullptr, "Sales", "alice", "alice-right-pass-1", ZEL_AS_LOGON_REFUSED},
        {"empty password", nullptr, "Sales", "alice", "", ZEL_AS_LOGON_REFUSED},
        {"other user's password", nullptr, "Sales", "alice", kBobPassword, ZEL_AS_LOGON_REFUSED},
        {"unknown user", nullptr, "Sales", "mallory", kAlicePassword, ZEL_AS_LOGON_REFUSED},
        {"user of another namespace", nullptr, "Audit", "alice", kAlicePassword, ZEL_AS_LOGON_REFUSED},
        {"unknown namespace", nullptr, "Nowhere", "alice", kAlicePassword, ZEL_AS_UNKNOWN_NAMESPACE},
        {"missing file", [](const std::string& store) { std::filesystem::remove(store); }, "Sales", "alice",
         kAlicePassword, ZEL_AS_STORE_MISSING},
        {"damaged entry",
         [](const std::string& store) { WriteFile(store, ReadFile(store) + "member\tSales\talice\t77\n"); },
         "Sales", "alice", kAlicePassword, ZEL_AS_STORE_DAMAGED},
        {"truncated file",
         [](const std::string& store) {
             // The cut breaks the end of the file, and that is enough to refuse it whole, although
             // alice's password is right.
             std::string text = ReadFile(store);
             WriteFile(store, text.substr(0, text.size() - 5));
         },
         "Sales", "alice", kAlicePassword, ZEL_AS_STORE_DAMAGED},
        {"file writable by others", [](const std::string& store) { chmod(store.c_str(), 0622); }, "Sales", "alice",
         kAlicePassword, ZEL_AS_STORE_UNSAFE},
    };
    BuildStandardStore();
    const std::string pristine = ReadFile(StorePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have changed, deleted or re-moded the file, so both its text and its
        // mode are put back each time.
        WriteFile(StorePath(), pristine);
        chmod(StorePath().c_str(), 0600);
        int handle = NewHandle();
        int firstLogon = -1;
        // The good logon comes before the damage, so that a refusal has something to take away.
        // Without it, ExpectNothingGranted would pass on a handle that never held any rights.
        ASSERT_EQ(AS_Logon(handle, "Sales", "alice", kAlicePassword, &firstLogon), 0);
        if (c.damage) c.damage(StorePath());

        // A value that no step expects: a refusal must overwrite it with -1, not just leave it.
        int logon = 12345;
        EXPECT_EQ(AS_Logon(handle, c.ns, c.user, c.password, &logon), c.expected);
        std::string message;
        ASSERT_EQ(AS_GetLastErrorMsg(handle, message), 0);
        if (c.expected == ZEL_AS_OK) {
            // A repeated logon on one handle gets a higher number, so the number of the earlier
            // logon cannot match the new one.
            EXPECT_GT(logon, firstLogon);
            EXPECT_TRUE(message.empty());
        } else {
            EXPECT_EQ(logon, -1);
            EXPECT_FALSE(message.empty());
            // The text says neither the password nor whether the user exists.
            EXPECT_EQ(message.find(c.password[0] ? c.password : "\x01"), std::string::npos);
            EXPECT_EQ(message.find(c.user), std::string::npos);
            ExpectNothingGranted(handle, firstLogon);
        }
        EXPECT_EQ(AS_Terminate(handle), 0);
    }
}

TEST_F(SecurityTest, LogonGrantsTheUsersClassesDatabasesAndSignons) {
    BuildStandardStore();
    int handle = NewHandle();
    int alice = -1;
    ASSERT_EQ(AS_Logon(handle, "Sales", "alice", kAlicePassword, &alice), 0);

    ZelAuthHandleInfo info;
    ASSERT_EQ(AS_GetAuthHandleInfo(handle, &info), 0);
    EXPECT_EQ(info.state, ZEL_AUTH_LOGGED_ON);
    EXPECT_EQ(info.logonHandle, alice);
    EXPECT_FALSE(info.userClassChosen);  // two classes: none chosen yet

    std::vector<int> classes;
    ASSERT_EQ(VAD_FindUserUserClassList(handle, alice, 64, classes), 0);
    ASSERT_EQ(classes.size(), 2u);
    std::string name, description;
    // The second id belongs to Manager, so the classes come in a fixed order and not just in the
    // right number.
    ASSERT_EQ(VAD_FindUserClassInfo(handle, alice, classes[1], name, description), 0);
    EXPECT_EQ(name, "Manager");
    // The limit of 1 cuts the list and still answers success, so a full list is no sign that
    // nothing was left out. The earlier two ids are replaced, not added to.
    EXPECT_EQ(VAD_FindUserUserClassList(handle, alice, 1, classes), 0);
    EXPECT_EQ(classes.size(), 1u);

    int count = 0;
    ASSERT_EQ(CDA_FindUserDatabaseCount(handle, alice, &count), 0);
    EXPECT_EQ(count, 1);
    std::vector<int> databases;
    ASSERT_EQ(VAD_FindUserDatabaseList(handle, alice, 256, databases), 0);
    ASSERT_EQ(databases.size(), 1u);
    std::string definition;
    ASSERT_EQ(CDA_FindUserDatabaseInfo(handle, alice, databases[0], name, definition), 0);
    EXPECT_EQ(name, "Orders");
    // The definition arrives as readable text, whatever form the store keeps it in.
    EXPECT_EQ(definition, "sec;host;Orders;phys");

    std::vector<int> signons;
    ASSERT_EQ(VAD_FindUserDatabaseSignonbyDatabaseList(handle, alice, databases[0], 256, signons), 0);
    ASSERT_EQ(signons.size(), 1u);
    std::string user, password;
    ASSERT_EQ(VAD_FindUserDatabaseSignonInfo(handle, alice, signons[0], user, password), 0);
    EXPECT_EQ(user, "orders_ro");
    EXPECT_EQ(password, kDbSecret);

    // A handle of an earlier logon is refused once another logon replaced it.
    int bob = -1;
    // Logging bob on at the same service handle ends alice's logon, though nobody logged her off.
    ASSERT_EQ(AS_Logon(handle, "Sales", "bob", kBobPassword, &bob), 0);
    EXPECT_EQ(VAD_FindUserUserClassList(handle, alice, 64, classes), ZEL_AS_BAD_HANDLE);
    // Here the logon number is good and the service handle is the wrong part; the code is the
    // same.
    EXPECT_EQ(CDA_FindUserDatabaseCount(handle + 1, bob, &count), ZEL_AS_BAD_HANDLE);
    ASSERT_EQ(AS_GetAuthHandleInfo(handle, &info), 0);
    EXPECT_TRUE(info.userClassChosen);  // a single class is chosen at logon
    ASSERT_EQ(VAD_FindUserClassInfo(handle, bob, info.userClassId, name, description), 0);
    EXPECT_EQ(name, "Analyst");
    // Bob is not a Manager: choosing a class that is not his is refused.
    EXPECT_EQ(AS_ChooseUserClass(handle, 2), ZEL_AS_NOT_FOUND);
}

TEST_F(SecurityTest, ServiceHandlesAndNamespaces) {
    int handle = -1;
    // The options value is checked before a handle is given out, so the output stays at -1.
    EXPECT_EQ(AS_Init(ZelAsInterfaceVersion{}, &handle, 0x1234), ZEL_AS_BAD_VERSION);
    EXPECT_EQ(handle, -1);
    handle = NewHandle();
    // Starts at 7 to show that a failed call sets the count to 0.
    int count = 7;
    EXPECT_EQ(AS_GetNamespaceCount(handle, &count), ZEL_AS_STORE_MISSING);
    EXPECT_EQ(count, 0);

    BuildStandardStore();
    // The same handle works as soon as the file exists. The earlier failure is not remembered, and
    // no new AS_Init is needed.
    ASSERT_EQ(AS_GetNamespaceCount(handle, &count), 0);
    EXPECT_EQ(count, 2);
    std::vector<std::string> names;
    ASSERT_EQ(AS_GetNamespaceList(handle, count, names), 0);
    // The names are not sorted, as Audit comes after Sales.
    EXPECT_EQ(names, (std::vector<std::string>{"Sales", "Audit"}));
    std::string ns;
    ASSERT_EQ(AS_GetDefaultNamespace(handle, ns), 0);
    EXPECT_EQ(ns, "Sales");

    EXPECT_EQ(AS_Terminate(handle), 0);
    // A handle can be ended once; from then on it is refused like one that was never given out.
    EXPECT_EQ(AS_Terminate(handle), ZEL_AS_BAD_HANDLE);
    EXPECT_EQ(AS_GetNamespaceCount(handle, &count), ZEL_AS_BAD_HANDLE);
}

TEST_F(SecurityTest, CommonLogonIsCancelledHeadlessAndRetriesAfterAWrongPassword) {
    BuildStandardStore();
    // The 5s and TRUE must be reset by the cancelled call, whereas the handle must be filled in.
    int handle = -1, logon = 5, cls = 5;
    BOOL chosen = TRUE;
    // Headless: the logon dialog answers "cancelled"; nothing is granted.
    EXPECT_EQ(AS_CommonLogonEx(&handle, {}, kZelAsOptions, "Sales", ZEL_LOGON_MODE_SILENT, 0, nullptr, &logon, &cls,
                               &chosen, nullptr, 0),
              ZEL_AS_CANCELLED);
    EXPECT_NE(handle, -1);  // the handle was initialised on the way
    EXPECT_EQ(logon, -1);
    EXPECT_EQ(cls, -1);
    EXPECT_EQ(chosen, FALSE);
    ExpectNothingGranted(handle, logon);

    ScriptedPrompter prompter;
    // The first answer is refused and the second accepted within one call, which makes two
    // questions.
    prompter.logons = {{"alice", "wrong"}, {"alice", kAlicePassword}};
    ZelSetLogonPrompter(&prompter);
    ASSERT_EQ(AS_CommonLogonEx(&handle, {}, kZelAsOptions, "", ZEL_LOGON_MODE_SILENT, 0, nullptr, &logon, &cls,
                               &chosen, nullptr, 0),
              0);
    EXPECT_EQ(prompter.logonQuestions, 2);
    EXPECT_NE(logon, -1);
    // Alice has two classes and silent mode does not ask for one, so the logon succeeds with no
    // class chosen.
    EXPECT_EQ(chosen, FALSE);

    // Selection among the offered ids that are the user's; cancel keeps the logon.
    int offered[] = {2, 42};
    EXPECT_EQ(AS_CommonLogonEx(&handle, {}, kZelAsOptions, "Sales", ZEL_LOGON_MODE_SELECT, 2, offered, &logon, &cls,
                               &chosen, nullptr, 0),
              ZEL_AS_CANCELLED);
    ASSERT_EQ(prompter.lastOffered.size(), 1u);
    EXPECT_EQ(prompter.lastOffered[0].name, "Manager");
    EXPECT_EQ(chosen, FALSE);
    prompter.chooseClass = 2;
    ASSERT_EQ(AS_CommonLogonEx(&handle, {}, kZelAsOptions, "Sales", ZEL_LOGON_MODE_SELECT, 2, offered, &logon, &cls,
                               &chosen, nullptr, 0),
              0);
    EXPECT_EQ(cls, 2);
    EXPECT_EQ(chosen, TRUE);
    EXPECT_EQ(prompter.logonQuestions, 2);  // already logged on: not asked again

    // Three wrong answers end with the refusal.
    ScriptedPrompter wrong;
    // The fourth answer must never be asked for; the count of questions below shows that the call
    // stopped at the limit.
    wrong.logons = {{"alice", "a"}, {"alice", "b"}, {"alice", "c"}, {"alice", kAlicePassword}};
    ZelSetLogonPrompter(&wrong);
    // The handle is still logged on to Sales, but asking for Audit brings the logon dialog back.
    // When that fails, the Sales logon is gone as well.
    EXPECT_EQ(AS_CommonLogonEx(&handle, {}, kZelAsOptions, "Audit", ZEL_LOGON_MODE_SILENT, 0, nullptr, &logon, &cls,
                               &chosen, nullptr, 0),
              ZEL_AS_LOGON_REFUSED);
    EXPECT_EQ(wrong.logonQuestions, kZelLogonAttempts);
    ExpectNothingGranted(handle, logon);
}

TEST_F(SecurityTest, DatabaseSignonFromTheStoreOrTheDialog) {
    BuildStandardStore();
    int handle = NewHandle();
    ASSERT_EQ(AS_Logon(handle, "Sales", "bob", kBobPassword, nullptr), 0);
    std::string user, password;
    // Starts at 1 so that the 0 expected after success must have been written by the call.
    int word = 1;
    ASSERT_EQ(VAD_CommonLogonDatabaseEx(handle, "Sales", "ORDERS", ZEL_LOGON_MODE_SILENT, user, password, nullptr,
                                        &word),
              0);
    EXPECT_EQ(word, 0);
    EXPECT_EQ(user, "orders_ro");
    EXPECT_EQ(password, kDbSecret);

    // The dialog, headless, is cancelled and leaves the stored values.
    EXPECT_EQ(VAD_CommonLogonDatabaseEx(handle, "Sales", "Orders", ZEL_LOGON_MODE_SELECT, user, password, nullptr,
                                        &word),
              ZEL_AS_CANCELLED);
    EXPECT_EQ(word, ZEL_AS_CANCELLED);
    EXPECT_EQ(user, "orders_ro");
    EXPECT_EQ(password, kDbSecret);

    // One variable serves as both user and password, so a write to either output would show.
    std::string none = "x";
    EXPECT_EQ(VAD_CommonLogonDatabaseEx(handle, "Sales", "Payroll", ZEL_LOGON_MODE_SILENT, none, none, nullptr,
                                        nullptr),
              ZEL_AS_NOT_FOUND);
    EXPECT_EQ(none, "x");
}

TEST_F(SecurityTest, SignonIsRefusedWhenTheSiteKeyIsMissingOrExposed) {
    BuildStandardStore();
    int handle = NewHandle();
    ASSERT_EQ(AS_Logon(handle, "Sales", "bob", kBobPassword, nullptr), 0);
    std::string user, password;

    // The mode is changed after the logon, so the refusal shows that the key file is checked when
    // a sign-on is opened, not just at logon. Mode 0644 leaves 044 under the mask for group and
    // others.
    chmod(KeyPath().c_str(), 0644);
    EXPECT_EQ(ZelFindStoredSignon(handle, "Orders", user, password), ZEL_AS_SECRET_UNAVAILABLE);
    EXPECT_TRUE(password.empty());
    // A key file that others can read is not used for new secrets either.
    EXPECT_EQ(ZelSecAddSignon("Sales", "Manager", "Orders", "orders_rw", "x"), ZEL_AS_SECRET_UNAVAILABLE);

    std::filesystem::remove(KeyPath());
    // Opening never makes a key: a new one could not open what the lost one sealed.
    EXPECT_EQ(ZelFindStoredSignon(handle, "Orders", user, password), ZEL_AS_SECRET_UNAVAILABLE);
    EXPECT_TRUE(user.empty());
    EXPECT_TRUE(password.empty());
}

TEST_F(SecurityTest, PasswordChangeNeedsTheOldPassword) {
    BuildStandardStore();
    int handle = NewHandle();
    ASSERT_EQ(AS_Logon(handle, "Sales", "alice", kAlicePassword, nullptr), 0);
    // A wrong old password and an unacceptable new one share one code. The change further down
    // still works with the old password, so these refusals altered nothing.
    EXPECT_EQ(AS_ChangePassword(handle, "not-it", "New-Pass-3"), ZEL_AS_PASSWORD_REFUSED);
    EXPECT_EQ(AS_ChangePassword(handle, kAlicePassword, ""), ZEL_AS_PASSWORD_REFUSED);
    EXPECT_EQ(VAD_CommonLogonChangePassword(handle), ZEL_AS_CANCELLED);  // headless dialog
    ASSERT_EQ(AS_ChangePassword(handle, kAlicePassword, "New-Pass-3"), 0);

    // A second handle shows that the new password reached the store and is not just held by the
    // handle that changed it.
    int other = NewHandle();
    EXPECT_EQ(AS_Logon(other, "Sales", "alice", kAlicePassword, nullptr), ZEL_AS_LOGON_REFUSED);
    EXPECT_EQ(AS_Logon(other, "Sales", "alice", "New-Pass-3", nullptr), 0);
}

TEST_F(SecurityTest, SignonsFollowTheChosenClass) {
    BuildStandardStore();
    // Added after the standard records, so the Manager sign-on stands behind the Analyst one.
    // Alice belongs to both classes and can reach either.
    ASSERT_EQ(ZelSecAddSignon("Sales", "Manager", "Orders", "orders_rw", "Rw-Secret"), 0);
    int handle = NewHandle();
    ASSERT_EQ(AS_Logon(handle, "Sales", "alice", kAlicePassword, nullptr), 0);
    std::string user, password;
    ASSERT_EQ(ZelFindStoredSignon(handle, "Orders", user, password), 0);
    EXPECT_EQ(user, "orders_ro");  // no class chosen: file order
    ASSERT_EQ(AS_ChooseUserClass(handle, 2), 0);
    // The same question now gives the other sign-on, because the chosen class goes before the file
    // order.
    ASSERT_EQ(ZelFindStoredSignon(handle, "Orders", user, password), 0);
    EXPECT_EQ(user, "orders_rw");
    EXPECT_EQ(password, "Rw-Secret");
    // Asking by class name overrides the choice of Manager made above, and both names match in
    // lower case.
    ASSERT_EQ(ZelFindClassSignon(handle, "analyst", "orders", user, password), 0);
    EXPECT_EQ(user, "orders_ro");
    EXPECT_EQ(password, kDbSecret);

    ASSERT_EQ(AS_Logon(handle, "Sales", "bob", kBobPassword, nullptr), 0);
    // The sign-on exists, but bob is not a Manager. The answer is the same as for one that does
    // not exist.
    EXPECT_EQ(ZelFindClassSignon(handle, "Manager", "Orders", user, password), ZEL_AS_NOT_FOUND);
    EXPECT_EQ(user, "orders_ro");  // untouched by the refusal
}
