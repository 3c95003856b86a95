// The automation argument checks: identifier texts, governor settings
// against the parent class, facade codes and edit permissions, each raising
// the listed message.
#include "LogonTestSupport.h"

#include "AtNode.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "ZelTextIds.h"

#include <functional>
#include <vector>

namespace {

// File-level storage, because the recorder is a plain function without an object to write to;
// SetUp empties it for each test.
std::vector<UINT> g_recorded;
void Record(UINT n) { g_recorded.push_back(n); }

class ArgumentChecksTest : public LogonTestBase {
protected:
    void SetUp() override {
        LogonTestBase::SetUp();
        g_recorded.clear();
        m_pPrevious = SetAutomationErrorRecorder(Record);
    }
    void TearDown() override {
        // The previous recorder goes back before the base class tears down, so errors raised later
        // are not recorded here.
        SetAutomationErrorRecorder(m_pPrevious);
        LogonTestBase::TearDown();
    }
    // The error number raised by fn; -1 when it raised nothing.
    static long Raised(const std::function<void()>& fn, CString* pDescription = nullptr) {
        // Only CatalogAutomationError is turned into a number; any other exception leaves this
        // helper and fails the test.
        try {
            fn();
        } catch (const CatalogAutomationError& e) {
            if (pDescription != nullptr) *pDescription = e.GetDescription();
            return static_cast<long>(e.GetNumber());
        }
        // Silence is -1 and not 0, because RaiseFolderAddError raises errors with number 0.
        return -1;
    }
    AutomationErrorRecorder m_pPrevious = nullptr;
};

const char* const kId = "0123abcd,EF456789";  // 8 digits, comma, 8 digits

// Each row gives the number expected from the three raising checks, with -1 for acceptance. The
// checks differ in the 26-character text: only the key check takes it.
TEST_F(ArgumentChecksTest, IdentifierTexts) {
    struct Case {
        const char* text;
        long catListId, key, value;
        BOOL isId;
    };
    const std::string id26 = "0123abcd,EF456789,01234567";
    // Still 17 characters, so the length passes and the wrong separator is reported with the
    // digits message.
    const std::string semicolon = "0123abcd;EF456789";
    const std::string umlaut = "0123abcd,EF4567\xC3\xA4";  // 17 bytes, one of them a two-byte character
    const Case cases[] = {
        {kId, -1, -1, -1, TRUE},
        {semicolon.c_str(), IDS_AUTO_ID_DIGITS, IDS_AUTO_KEY_DIGITS, IDS_AUTO_VALUE_DIGITS, FALSE},
        {"0123", IDS_AUTO_ID_LENGTH, IDS_AUTO_KEY_LENGTH, IDS_AUTO_VALUE_LENGTH, FALSE},
        {"", IDS_AUTO_ID_EMPTY, IDS_AUTO_KEY_EMPTY, IDS_AUTO_VALUE_EMPTY, FALSE},
        {nullptr, IDS_AUTO_ID_EMPTY, IDS_AUTO_KEY_EMPTY, IDS_AUTO_VALUE_EMPTY, FALSE},
        {id26.c_str(), IDS_AUTO_ID_LENGTH, -1, IDS_AUTO_VALUE_LENGTH, FALSE},
        {umlaut.c_str(), IDS_AUTO_ID_DIGITS, IDS_AUTO_KEY_DIGITS, IDS_AUTO_VALUE_DIGITS, FALSE},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the null case gets a label of
        // its own.
        const std::string label = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(Raised([&] { CheckCatListIDText(c.text); }), c.catListId) << label;
        EXPECT_EQ(Raised([&] { CheckIdsMapKeyText(c.text); }), c.key) << label;
        EXPECT_EQ(Raised([&] { CheckIdsMapValueText(c.text); }), c.value) << label;
        // The non-raising query must agree with CheckCatListIDText: isId is TRUE just where
        // catListId is -1.
        EXPECT_EQ(IsCatListIDText(c.text), c.isId) << label;
    }
}

TEST_F(ArgumentChecksTest, RaisingRecordsTheNumberAndCarriesTheText) {
    CString description;
    EXPECT_EQ(Raised([] { CheckCatListIDText(""); }, &description), IDS_AUTO_ID_EMPTY);
    EXPECT_EQ(description, CString(ZelGetString(IDS_AUTO_ID_EMPTY)));
    // Checked before the next raise, so the vector must hold exactly one number.
    EXPECT_EQ(g_recorded, std::vector<UINT>{IDS_AUTO_ID_EMPTY});
    EXPECT_EQ(Raised([] { ThrowAutomationError(5, "own text"); }, &description), 5);
    EXPECT_EQ(description, CString("own text"));
}

TEST_F(ArgumentChecksTest, LimitsAgainstTheParentAtFullWidth) {
    // The parent's limit comes first, the new one second, and 0 stands for unlimited. Under 100, a
    // limit of 50 passes, 150 returns FALSE, and 0 raises an error instead of returning.
    EXPECT_TRUE(CheckLimitAgainstParent(100, 50));
    EXPECT_FALSE(CheckLimitAgainstParent(100, 150));
    EXPECT_EQ(Raised([] { CheckLimitAgainstParent(100, 0); }), IDS_AUTO_UNLIMITED_UNDER_LIMIT);
    EXPECT_TRUE(CheckLimitAgainstParent(0, 0));
    EXPECT_TRUE(CheckLimitAgainstParent(0, 70000));
    // Row counts above 65535: cut to 16 bits, 70000 would read as 4464 and
    // pass under a parent limit of 5000.
    EXPECT_FALSE(CheckLimitAgainstParent(5000, 70000));
    // Cut to 16 bits these would be 3392 and 4464, and the valid limit would be refused.
    EXPECT_TRUE(CheckLimitAgainstParent(200000, 70000));
    // The reverse case: cut to 16 bits, 4464 and 3392 would wrongly pass.
    EXPECT_FALSE(CheckLimitAgainstParent(70000, 200000));
    // The low 16 bits of 65536 are 0, so a cut value would make the parent look unlimited and
    // nothing would be raised.
    EXPECT_EQ(Raised([] { CheckLimitAgainstParent(65536, 0); }), IDS_AUTO_UNLIMITED_UNDER_LIMIT);
}

TEST_F(ArgumentChecksTest, PermissionCodesAndParentSwitches) {
    // A new code passes when it is not below the parent's and is less than 3: under parent 1,
    // codes 1 and 2 pass while 0 and 3 fail.
    const BOOL expected[4][4] = {
        // new 0  1     2     3
        {TRUE, TRUE, TRUE, FALSE},     // parent 0
        {FALSE, TRUE, TRUE, FALSE},    // parent 1
        {FALSE, FALSE, TRUE, FALSE},   // parent 2
        {FALSE, FALSE, FALSE, FALSE},  // parent 3 admits nothing
    };
    for (WORD p = 0; p < 4; ++p)
        for (WORD n = 0; n < 4; ++n) EXPECT_EQ(CheckPermissionCode(p, n), expected[p][n]) << p << "," << n;
    EXPECT_TRUE(CheckParentSwitch(TRUE));
    EXPECT_EQ(Raised([] { CheckParentSwitch(FALSE); }), IDS_AUTO_PARENT_SWITCH_OFF);
}

TEST_F(ArgumentChecksTest, FacadeCodes) {
    struct Row {
        void (*raise)(int);
        long n[6];  // codes 0 to 4, then 9
    };
    const Row rows[] = {
        {RaiseMetadataEditError,
         {-1, IDS_AUTO_META_NAME_INVALID, IDS_AUTO_META_NAME_IN_USE, IDS_AUTO_META_NOT_CHANGEABLE,
          IDS_AUTO_META_NOT_FOUND, IDS_AUTO_META_NOT_CHANGED}},
        {RaiseFolderDeleteError,
         {-1, IDS_AUTO_DELETE_IN_USE, IDS_AUTO_DELETE_FAILED, IDS_AUTO_DELETE_FAILED, IDS_AUTO_DELETE_FAILED,
          IDS_AUTO_DELETE_FAILED}},
        {RaiseFolderMoveError,
         {-1, IDS_AUTO_MOVE_INTO_ITSELF, IDS_AUTO_MOVE_NAME_IN_USE, IDS_AUTO_MOVE_NOT_ALLOWED,
          IDS_AUTO_MOVE_NOT_THERE, IDS_AUTO_MOVE_FAILED}},
        {RaiseFolderCopyError,
         {-1, IDS_AUTO_COPY_NAME_IN_USE, IDS_AUTO_COPY_FAILED, IDS_AUTO_COPY_FAILED, IDS_AUTO_COPY_FAILED,
          IDS_AUTO_COPY_FAILED}},
        {RaiseFolderRenameError,
         {-1, IDS_AUTO_RENAME_EMPTY, IDS_AUTO_RENAME_NAME_IN_USE, IDS_AUTO_RENAME_INVALID,
          IDS_AUTO_RENAME_FAILED, IDS_AUTO_RENAME_FAILED}},
    };
    // The 9 lies outside the codes 0 to 4 and checks that an unknown code gets the general failure
    // message; 0 means success and raises nothing.
    const int codes[6] = {0, 1, 2, 3, 4, 9};
    for (const Row& row : rows)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Raised([&] { row.raise(codes[i]); }), row.n[i]) << codes[i];

    // Adding raises number 0 with the message's text.
    const UINT texts[6] = {0,
                           IDS_AUTO_ADD_ALREADY_IN_FOLDER,
                           IDS_AUTO_ADD_NAME_IN_USE,
                           IDS_AUTO_ADD_NOT_ALLOWED,
                           IDS_AUTO_ADD_NOT_IN_FOLDER,
                           IDS_AUTO_ADD_FAILED};
    EXPECT_EQ(Raised([] { RaiseFolderAddError(0); }), -1);
    // Code 0 was checked above and has no text. Since the number is 0 for all the others, only the
    // description tells these errors apart.
    for (int i = 1; i < 6; ++i) {
        CString description;
        EXPECT_EQ(Raised([&] { RaiseFolderAddError(codes[i]); }, &description), 0);
        EXPECT_EQ(description, CString(ZelGetString(texts[i])));
    }
}

TEST_F(ArgumentChecksTest, EditChecksRaiseWithoutAnOpenCatalog) {
    // With no current catalog each check has to refuse, although the item and the class passed in
    // are real objects.
    OpenCatalogScope none(nullptr);
    AtNode item(nullptr, "Item", 0);
    AtUserProfile cls("Sales", nullptr);
    EXPECT_EQ(Raised([] { CheckCatalogEditable(); }), IDS_AUTO_CATALOG_NOT_EDITABLE);
    EXPECT_EQ(Raised([&] { CheckFolderItemEditable(&item); }), IDS_AUTO_ITEM_NOT_EDITABLE);
    EXPECT_EQ(Raised([&] { CheckUserClassEditable(&cls); }), IDS_AUTO_CLASS_NOT_EDITABLE);
}

}  // namespace
