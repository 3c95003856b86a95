// The prompts of Append and AppendEx besides the type-in prompt: file,
// report and catalog pick lists and data sets with their sources, and the
// database type AppendEx gives a prompt's value.
#include "AutoClientFixture.h"

#include <array>

#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoFolders.h"
#include "AutoPromptTokens.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "prompts/AtCatalogPickListPrompt.h"
#include "prompts/AtDataSetPrompt.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtFilePickListPrompt.h"
#include "prompts/AtReportPickListPrompt.h"
#include "prompts/AtTypeInPrompt.h"

namespace {

// The database type of the five arguments (type, length, precision, scale,
// switch) for a value type; the number of the error it raises, or 0.
UINT DatabaseTypeOf(std::vector<VARIANT> args, int nValueType, PromptDatabaseType& type) {
    // The reader takes the client's arguments from position 2 on.
    args.insert(args.begin(), VARIANT::Missing());
    static const int kPositions[5] = {3, 4, 5, 6, 7};
    try {
        ReadPromptDatabaseType(args, kPositions, nValueType, type);
    } catch (const CatalogAutomationError& e) {
        return e.GetNumber();
    }
    return 0;
}

TEST(PromptDatabaseTypeTest, TheTypeRowsBoundLengthAndPrecision) {
    const VARIANT none = VARIANT::Missing();
    const struct {
        std::vector<VARIANT> args;
        int nValueType;
        UINT nError;
        short nType;
        long nLength;
        short nPrecision;
        short nScale;
    } cases[] = {
        // A decimal's precision is twice its length less one; 39 is not kept.
        {{VARIANT::I2(6), VARIANT::I4(5)}, 2, 0, 6, 5, 9, 0},
        {{VARIANT::I2(6), VARIANT::I4(20)}, 2, 0, 6, 20, 1, 0},
        {{VARIANT::I2(6), VARIANT::I4(10), VARIANT::I2(12), VARIANT::I2(2)}, 2, 0, 6, 10, 12, 2},
        // No type: the value type's; an integer's default precision.
        {{}, 2, 0, 5, 4, 9, 0},
        {{}, 4, 0, 12, 4, 1, 0},
        // Character types carry neither scale nor precision.
        {{VARIANT::I2(1), none, VARIANT::I2(5), VARIANT::I2(3)}, 3, 0, 1, 256, 1, 0},
        {{VARIANT::I2(4), VARIANT::I4(3)}, 2, IDS_AUTO_PROMPT_DB_ABOVE_MAX, 0, 0, 0, 0},
        {{VARIANT::I2(1), VARIANT::I4(0)}, 3, IDS_AUTO_PROMPT_DB_BELOW_MIN, 0, 0, 0, 0},
        {{VARIANT::I2(5), none, VARIANT::I2(10)}, 2, IDS_AUTO_PROMPT_DB_ABOVE_MAX, 0, 0, 0, 0},
        {{VARIANT::I2(-1)}, 2, IDS_AUTO_PROMPT_DB_TYPE_NEGATIVE, 0, 0, 0, 0},
        {{VARIANT::I2(9)}, 2, IDS_AUTO_PROMPT_DB_TYPE_UNKNOWN, 0, 0, 0, 0},
        {{VARIANT::Bstr("6")}, 2, IDS_AUTO_PROMPT_DB_NOT_NUMBER, 0, 0, 0, 0},
        {{VARIANT::I4(70000)}, 2, IDS_AUTO_PROMPT_NUMBER_RANGE, 0, 0, 0, 0},
        {{VARIANT::I2(1), VARIANT::R8(2.5)}, 3, IDS_AUTO_PROMPT_DB_NOT_NUMBER, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PromptDatabaseType type;
        const UINT nError = DatabaseTypeOf(c.args, c.nValueType, type);
        EXPECT_EQ(nError, c.nError) << c.nType << "/" << c.nLength;
        if (c.nError != 0 || nError != 0) continue;
        EXPECT_EQ(type.nType, c.nType);
        EXPECT_EQ(type.nLength, c.nLength);
        EXPECT_EQ(type.nPrecision, c.nPrecision) << c.nType << "/" << c.nLength;
        EXPECT_EQ(type.nScale, c.nScale);
    }
    PromptDatabaseType flagged;
    ASSERT_EQ(DatabaseTypeOf({VARIANT::I2(1), VARIANT::I4(10), VARIANT::Missing(), VARIANT::Missing(), VARIANT::I2(1)}, 3, flagged),
              0u);
    EXPECT_TRUE(flagged.bLastType);
    // The message names what was wrong and the bound.
    PromptDatabaseType type;
    try {
        ReadPromptDatabaseType({VARIANT::Missing(), VARIANT::I2(4), VARIANT::I4(3)}, std::array<int, 5>{3, 4, 5, 6, 7}.data(), 2,
                               type);
        ADD_FAILURE();
    } catch (const CatalogAutomationError& e) {
        EXPECT_NE(e.GetDescription().Find(ZelGetString(IDS_AUTO_PROMPT_WHAT_LENGTH)), -1) << e.GetDescription().GetString();
        EXPECT_NE(e.GetDescription().Find("2"), -1);
    }
}

class AutoPromptTokenTest : public zeltest::AutoFilterExpressionTest {
protected:
    // The prompt of the last token.
    AtPrompt* LastPrompt() {
        auto* pToken = Tokens().empty() ? nullptr : dynamic_cast<AtExprPromptToken*>(Tokens().back());
        return pToken != nullptr ? pToken->GetHolder().Get() : nullptr;
    }
    // Append or AppendEx of a prompt (code 110) with the arguments; the
    // error number, 0 when it went through.
    WORD AppendPrompt(const char* lpszMember, std::vector<VARIANT> args) {
        args.insert(args.begin(), VARIANT::I2(110));
        DISPID id = 0;
        IDispatch* pFilter = m_filter.GetDispatch();
        EXPECT_EQ(pFilter->GetIDsOfNames(lpszMember, &id), S_OK);
        VARIANT result;
        EXCEPINFO info;
        return pFilter->Invoke(id, DISPATCH_METHOD, args, &result, &info) == S_OK ? 0 : info.wCode;
    }
    // The catalog item of the folder and name.
    VARIANT FolderItem(const char* lpszFolder, const char* lpszItem) {
        VARIANT folder = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Folders").GetDispatch(), "Item",
                                            {VARIANT::Bstr(lpszFolder)});
        return DispatchCallMethod(DispatchGet(folder.GetDispatch(), "Items").GetDispatch(), "Item", {VARIANT::Bstr(lpszItem)});
    }
};

TEST_F(AutoPromptTokenTest, PickListsTakeTheirSourcesAndNamesInBracketsFromAppend) {
    const VARIANT none = VARIANT::Missing();
    const VARIANT message = VARIANT::Bstr("Which region?");
    const VARIANT file = VARIANT::Bstr("/data/regions.txt");
    const VARIANT report = VARIANT::Bstr("regions.zmr");
    const struct {
        std::vector<VARIANT> args;
        WORD nError;
    } refused[] = {
        {{VARIANT::I2(2), message}, IDS_AUTO_PROMPT_FILE_MISSING},
        {{VARIANT::I2(2), message, VARIANT::Bstr("")}, IDS_AUTO_PROMPT_FILE_EMPTY},
        {{VARIANT::I2(2), message, file, VARIANT::I2(8)}, IDS_AUTO_PROMPT_VALUE_TYPE},
        {{VARIANT::I2(2), message, file, none, VARIANT::I2(1)}, IDS_AUTO_PROMPT_FILE_EXTRA},
        {{VARIANT::I2(3), message, report, none, VARIANT::Bstr("Name")}, IDS_AUTO_PROMPT_DISPLAY_NAME_BRACKETS},
        {{VARIANT::I2(3), message, report, none, VARIANT::Bstr("[Name]")}, IDS_AUTO_PROMPT_DISPLAY_NUMBER_MISSING},
        {{VARIANT::I2(3), message, report, none, VARIANT::Bstr("[Name]"), VARIANT::I4(0)}, IDS_AUTO_PROMPT_DISPLAY_NUMBER_ZERO},
        {{VARIANT::I2(3), message, report, none, VARIANT::Bstr("[Name]"), VARIANT::I4(1), none, VARIANT::I4(2)},
         IDS_AUTO_PROMPT_USE_NUMBER_ALONE},
        {{VARIANT::I2(3), message, report, none, VARIANT::Bstr("[Name]"), VARIANT::I4(1), VARIANT::Bstr("Code")},
         IDS_AUTO_PROMPT_USE_NAME_BRACKETS},
        {{VARIANT::I2(3), message, none}, IDS_AUTO_PROMPT_REPORT_MISSING},
    };
    for (const auto& call : refused) EXPECT_EQ(AppendPrompt("Append", call.args), call.nError) << call.nError;
    EXPECT_TRUE(Tokens().empty());

    ASSERT_EQ(AppendPrompt("Append", {VARIANT::I2(3), message, report, VARIANT::I2(1), VARIANT::Bstr("[Region Name]"),
                                      VARIANT::I4(2), VARIANT::Bstr("[Region Code]"), VARIANT::I4(1)}),
              0);
    auto* pReport = dynamic_cast<AtReportPickListPrompt*>(LastPrompt());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->GetDisplayColumnName(), "Region Name");
    EXPECT_EQ(pReport->GetUseColumnName(), "Region Code");
    EXPECT_EQ(pReport->GetUseColumnNumber(), 1);
    EXPECT_EQ(pReport->GetDataType(), 3);
    EXPECT_EQ(pReport->GetMessage(), "Which region?");
    EXPECT_FALSE(pReport->GetName().IsEmpty());

    // A file pick list on an expression of its own.
    m_filter = DispatchCallMethod(m_class.GetDispatch(), "CreateFilterFor", {Table("customers")});
    ASSERT_EQ(AppendPrompt("Append", {VARIANT::I2(2), message, file, VARIANT::I2(2)}), 0);
    auto* pFile = dynamic_cast<AtFilePickListPrompt*>(LastPrompt());
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetFilePath(), "/data/regions.txt");
    EXPECT_EQ(pFile->GetDataType(), 2);
}

TEST_F(AutoPromptTokenTest, ACatalogPickListNamesScalarItemsByPathOrObject) {
    const VARIANT message = VARIANT::Bstr("Which region?");
    VARIANT regionName = FolderItem("Regions", "Region Name");
    ASSERT_NE(regionName.GetDispatch(), nullptr);
    AtNode* pItem = static_cast<AutoFolderItem*>(CDispatchTarget::FromIDispatch(regionName.GetDispatch()))->GetModel();
    CString path;
    pItem->GetPath(path);
    VARIANT folder =
        DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Folders").GetDispatch(), "Item", {VARIANT::Bstr("Regions")});

    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message}), IDS_AUTO_PROMPT_DISPLAY_ITEM_MISSING);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, VARIANT::Bstr(path)}), IDS_AUTO_PROMPT_DISPLAY_ITEM_BRACKETS);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, VARIANT::Bstr("[No\\Such Item]")}),
              IDS_AUTO_PROMPT_DISPLAY_ITEM_NOT_FOUND);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, folder}), IDS_AUTO_PROMPT_DISPLAY_ITEM_FOLDER);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, m_catalog}), IDS_AUTO_PROMPT_DISPLAY_ITEM_NOT_ITEM);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, VARIANT::I4(3)}), IDS_AUTO_PROMPT_DISPLAY_ITEM_KIND);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, regionName, folder}), IDS_AUTO_PROMPT_USE_ITEM_FOLDER);
    EXPECT_TRUE(Tokens().empty());

    ASSERT_EQ(AppendPrompt("Append", {VARIANT::I2(4), message, VARIANT::Bstr("[" + path + "]")}), 0);
    auto* pPrompt = dynamic_cast<AtCatalogPickListPrompt*>(LastPrompt());
    ASSERT_NE(pPrompt, nullptr);
    EXPECT_EQ(pPrompt->GetDisplayItemID(), pItem->GetID());
    EXPECT_EQ(pPrompt->GetUseItemID(), pItem->GetID());
    EXPECT_EQ(pPrompt->GetDataType(), static_cast<AtValue*>(pItem)->GetDataType());
}

TEST_F(AutoPromptTokenTest, AppendExGivesTheDatabaseTypeAndTakesDataSetsAfterOtherTokens) {
    const VARIANT none = VARIANT::Missing();
    const VARIANT message = VARIANT::Bstr("Which year?");
    // A type-in prompt: value type number, its default, then a decimal of 6
    // digits (type 6, length 6, no precision: 11) and the optional flag.
    ASSERT_EQ(AppendPrompt("AppendEx", {VARIANT::I2(1), message, VARIANT::I2(2), VARIANT::I4(2021), VARIANT::I2(6),
                                        VARIANT::I4(6), VARIANT::Bool(TRUE), none, VARIANT::I2(2)}),
              0);
    auto* pTypeIn = dynamic_cast<AtTypeInPrompt*>(LastPrompt());
    ASSERT_NE(pTypeIn, nullptr);
    EXPECT_EQ(pTypeIn->GetParameterType(), 6);
    EXPECT_EQ(pTypeIn->GetParameterLength(), 6);
    EXPECT_EQ(pTypeIn->GetPrecision(), 11);
    EXPECT_EQ(pTypeIn->GetScale(), 2);
    EXPECT_TRUE(pTypeIn->IsNeverAsked());
    EXPECT_EQ(AppendPrompt("AppendEx", {VARIANT::I2(1), message, none, none, none, none, none, none, none, none,
                                        VARIANT::I4(1)}),
              IDS_AUTO_PROMPT_NOT_FIRST);

    // A data set may follow other tokens; it is AppendEx's alone.
    const VARIANT data = VARIANT::Bstr("years.zmr");
    EXPECT_EQ(AppendPrompt("AppendEx", {VARIANT::I2(5), message, data, none, VARIANT::Bstr("Year"), VARIANT::I4(0)}),
              IDS_AUTO_PROMPT_DATASET_NUMBER_LOW);
    EXPECT_EQ(AppendPrompt("AppendEx", {VARIANT::I2(5), message, data, none, VARIANT::Bstr("")}),
              IDS_AUTO_PROMPT_DATASET_NAME_EMPTY);
    std::vector<VARIANT> extra{VARIANT::I2(5), message, data, none, VARIANT::Bstr("Year"), VARIANT::I4(1)};
    extra.resize(12, none);
    extra.push_back(VARIANT::I4(1));
    EXPECT_EQ(AppendPrompt("AppendEx", extra), IDS_AUTO_PROMPT_DATASET_EXTRA);
    ASSERT_EQ(AppendPrompt("AppendEx", {VARIANT::I2(5), message, data, VARIANT::I2(2), VARIANT::Bstr("Year"), VARIANT::I4(3)}), 0);
    EXPECT_EQ(Tokens().size(), 2u);
    auto* pDataSet = dynamic_cast<AtDataSetPrompt*>(LastPrompt());
    ASSERT_NE(pDataSet, nullptr);
    EXPECT_EQ(pDataSet->GetColumnName(), "Year");
    EXPECT_EQ(pDataSet->GetColumnNumber(), 3);
    EXPECT_EQ(pDataSet->GetParameterType(), 5);
    EXPECT_EQ(AppendPrompt("Append", {VARIANT::I2(5), message, data, none, VARIANT::Bstr("Year"), VARIANT::I4(3)}),
              IDS_AUTO_PROMPT_KIND);
}

}  // namespace
