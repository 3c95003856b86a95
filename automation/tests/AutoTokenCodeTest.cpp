// A client builds an expression token by token through the numeric token
// codes of Append: constants in their fixed text forms, operators, and a
// type-in prompt.
#include "AutoClientFixture.h"

#include "AutoErrors.h"
#include "AutoExpression.h"
#include "ZelTextIds.h"
#include "expr/AtExprConstantTokens.h"
#include "prompts/AtExprPromptToken.h"

namespace {

using zeltest::AutoErrorOf;

// Tokens() from the base fixture shows the expression's real token list, so a test can tell what
// an append did and not only what it returned.
class AutoTokenCodeTest : public zeltest::AutoFilterExpressionTest {
protected:
    // The value text of the last token, which must be a constant.
    CString LastConstantText() {
        // The empty list is tested first because back() on it is undefined. A missing or different
        // token gives a text that matches no expected value, so the test fails with a readable
        // message instead of crashing.
        const auto* pConstant = Tokens().empty() ? nullptr : dynamic_cast<const AtExprConstantToken*>(Tokens().back());
        return pConstant != nullptr ? pConstant->GetValueText() : CString("<no constant>");
    }
    // Gives only the HRESULT, for appends expected to succeed; refusals go through AutoErrorOf,
    // which yields the error number.
    HRESULT Append(std::initializer_list<VARIANT> args) {
        return DispatchTry(m_filter.GetDispatch(), "Append", DISPATCH_METHOD, args, nullptr, nullptr);
    }
};

TEST_F(AutoTokenCodeTest, ConstantsTakeTheirFixedTextForms) {
    // Dates take fixed year-first forms and times carry three decimals. 30 December 1899 is day
    // zero of automation dates, so the value for code 4 is only a time of day. For code 6 a number
    // counts days: 1.5 is one day and twelve hours, "001 12:00:00.000". A text is kept as written,
    // so "12.50" keeps its last zero and "002 03:04:05" gains no decimals.
    const struct {
        short code;
        VARIANT value;
        const char* text;
    } constants[] = {
        {1, VARIANT::Bstr("West"), "West"},
        {1, VARIANT::Bstr(""), ""},
        {2, VARIANT::Bstr("12.50"), "12.50"},
        {3, VARIANT::Date(COleDateTime(2000, 2, 29, 0, 0, 0).m_dt), "2000-02-29"},
        {4, VARIANT::Date(COleDateTime(1899, 12, 30, 13, 5, 9).m_dt), "13:05:09.000"},
        {5, VARIANT::Date(COleDateTime(2021, 7, 4, 8, 30, 0).m_dt), "2021-07-04 08:30:00.000"},
        {6, VARIANT::R8(1.5), "001 12:00:00.000"},
        {6, VARIANT::Bstr("002 03:04:05"), "002 03:04:05"},
    };
    for (const auto& constant : constants) {
        // A failed append stops the test here, since the text check would otherwise look at the
        // token of the row before.
        ASSERT_EQ(Append({VARIANT::I2(constant.code), constant.value}), S_OK) << constant.code;
        EXPECT_EQ(LastConstantText(), constant.text) << constant.code;
    }
    // Taken after all the accepted constants; the same count at the end shows that no refused
    // value left a token behind.
    const size_t nTokens = Tokens().size();
    const struct {
        short code;
        VARIANT value;
    } refused[] = {
        {2, VARIANT::Bstr("")},
        {2, VARIANT::Bstr("many")},
        {3, VARIANT::Bstr("not a date")},
        {6, VARIANT::Bstr("soon")},
        {90, VARIANT::Bstr("NoSuchFunction")},
    };
    for (const auto& bad : refused)
        EXPECT_EQ(AutoErrorOf(m_filter.GetDispatch(), "Append", DISPATCH_METHOD, {VARIANT::I2(bad.code), bad.value}),
                  AUTO_ERROR_ARGUMENT)
            << bad.code;
    EXPECT_EQ(Tokens().size(), nTokens);
}

// The filter is built in reading order, column, operator, constant, and commits only at the end;
// the refused codes in between must not disturb it.
TEST_F(AutoTokenCodeTest, OperatorsBuildAFilterThatCommits) {
    VARIANT column = DispatchCallMethod(DispatchGet(Table("regions").GetDispatch(), "Columns").GetDispatch(), "Item",
                                        {VARIANT::I4(1)});
    ASSERT_EQ(Append({column}), S_OK);
    ASSERT_EQ(Append({VARIANT::I2(24)}), S_OK);
    // 81 and 83 are taken and append nothing.
    ASSERT_EQ(Append({VARIANT::I2(81)}), S_OK);
    ASSERT_EQ(Append({VARIANT::I2(83)}), S_OK);
    // The column and code 24 make two tokens, so 81 and 83 returned success without adding a
    // third.
    EXPECT_EQ(Tokens().size(), 2u);
    // A code that Append does not take has its own error, unlike a known code with an unusable
    // value, which is a bad argument.
    for (short nCode : {0, 7, 38, 55, 86, 108, 111})
        EXPECT_EQ(AutoErrorOf(m_filter.GetDispatch(), "Append", DISPATCH_METHOD, {VARIANT::I2(nCode)}), IDS_AUTO_TOKEN_CODE)
            << nCode;
    // The region code is a text.
    ASSERT_EQ(Append({VARIANT::I2(1), VARIANT::Bstr("NE")}), S_OK);
    EXCEPINFO info;
    // The error number and description are printed on failure, since the HRESULT alone would not
    // say which rule the commit broke.
    ASSERT_EQ(DispatchTry(m_filter.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, &info), S_OK)
        << info.wCode << " " << info.bstrDescription.GetString();
    // Once committed, this same filter object is what the class gives for the table.
    EXPECT_EQ(DispatchCallMethod(m_class.GetDispatch(), "GetFilterFor", {Table("regions")}).GetDispatch(), m_filter.GetDispatch());
    EXPECT_NE(DispatchGet(m_filter.GetDispatch(), "Formula").GetBstr().Find("NE"), -1);
}

TEST_F(AutoTokenCodeTest, ATypeInPromptComesFirstWithItsMessageAndDefault) {
    IDispatch* pFilter = m_filter.GetDispatch();
    const VARIANT prompt = VARIANT::I2(110);
    // Each row leaves out the leading 110, which the loop puts in front. The type must be a
    // number, so the text "2" is refused although it reads as one, and a default must fit the type
    // before it. Missing() holds the place of an omitted argument, so the last row fails only for
    // its extra fifth value.
    const struct {
        std::vector<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::I2(1)}, IDS_AUTO_PROMPT_NO_MESSAGE},
        {{VARIANT::I2(1), VARIANT::I4(7)}, IDS_AUTO_PROMPT_MESSAGE_TEXT},
        {{VARIANT::I2(9), VARIANT::Bstr("Year?")}, IDS_AUTO_PROMPT_KIND},
        {{VARIANT::I2(5), VARIANT::Bstr("Year?")}, IDS_AUTO_PROMPT_KIND},
        {{VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::I2(9)}, IDS_AUTO_PROMPT_TYPEIN_TYPE},
        {{VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::Bstr("2")}, IDS_AUTO_PROMPT_TYPE_NOT_NUMBER},
        {{VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::I2(2), VARIANT::Bstr("many")}, IDS_AUTO_PROMPT_DEFAULT_NUMBER},
        {{VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::I2(3), VARIANT::Bstr("x")}, IDS_AUTO_PROMPT_DEFAULT_DATE},
        {{VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::Missing(), VARIANT::Missing(), VARIANT::I4(1)},
         IDS_AUTO_PROMPT_TYPEIN_EXTRA},
    };
    for (const auto& call : refused) {
        // The arguments are put together at run time, which the braced-list helper above cannot
        // do, so the method is looked up and invoked directly.
        std::vector<VARIANT> args{prompt};
        args.insert(args.end(), call.args.begin(), call.args.end());
        VARIANT result;
        EXCEPINFO info;
        DISPID id = 0;
        ASSERT_EQ(pFilter->GetIDsOfNames("Append", &id), S_OK);
        EXPECT_EQ(pFilter->Invoke(id, DISPATCH_METHOD, args, &result, &info), DISP_E_EXCEPTION);
        EXPECT_EQ(info.wCode, call.error);
    }
    // Needed for the next step as well: a type-in prompt must come first, so any token left by a
    // refused call would get the good prompt refused too.
    EXPECT_TRUE(Tokens().empty());

    // The full form with kind, message, type and default; the number 2021 suits type 2, where
    // "many" did not.
    ASSERT_EQ(Append({prompt, VARIANT::I2(1), VARIANT::Bstr("Which year?"), VARIANT::I2(2), VARIANT::I4(2021)}), S_OK);
    ASSERT_EQ(Tokens().size(), 1u);
    const auto* pToken = dynamic_cast<const AtExprPromptToken*>(Tokens().front());
    ASSERT_NE(pToken, nullptr);
    // A second type-in prompt would not come first.
    EXPECT_EQ(AutoErrorOf(pFilter, "Append", DISPATCH_METHOD, {prompt, VARIANT::I2(1), VARIANT::Bstr("Again?")}),
              IDS_AUTO_PROMPT_NOT_FIRST);
}

}  // namespace

namespace {

// AppendEx takes a column by its identifier text; a text that names a
// folder item must name a catalog prompt; another expression's prompt comes
// over as a reference to the catalog's prompt.
TEST_F(AutoTokenCodeTest, IdentifierTextsAndPromptsOfOtherExpressions) {
    IDispatch* pFilter = m_filter.GetDispatch();
    const CString columnId = DispatchGet(FirstColumn(Table("regions")).GetDispatch(), "UniqueID").GetBstr();
    // The same identifier text is refused by plain Append further down; only AppendEx reads it as
    // a column.
    ASSERT_EQ(DispatchTry(pFilter, "AppendEx", DISPATCH_METHOD, {VARIANT::Bstr(columnId)}, nullptr, nullptr), S_OK);
    ASSERT_EQ(Tokens().size(), 1u);
    VARIANT folder = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Folders").GetDispatch(), "Item",
                                        {VARIANT::I4(1)});
    const CString folderId = DispatchGet(folder.GetDispatch(), "UniqueID").GetBstr();
    // The first text is one digit short and the second has a semicolon for the comma, so both are
    // bad arguments. The third is well formed but names nothing, which has an error of its own.
    // The last names a real folder, which is no prompt.
    const struct {
        VARIANT text;
        WORD error;
    } refused[] = {
        {VARIANT::Bstr("0000000A,0000001"), AUTO_ERROR_ARGUMENT},
        {VARIANT::Bstr("0000000A;00000001"), AUTO_ERROR_ARGUMENT},
        {VARIANT::Bstr("00000FFF,00000FFF"), IDS_AUTO_EXPR_NO_ITEM_OF_ID},
        {VARIANT::Bstr(folderId), AUTO_ERROR_ARGUMENT},
    };
    for (const auto& r : refused) EXPECT_EQ(AutoErrorOf(pFilter, "AppendEx", DISPATCH_METHOD, {r.text}), r.error) << r.error;
    EXPECT_EQ(AutoErrorOf(pFilter, "Append", DISPATCH_METHOD, {VARIANT::Bstr(columnId)}), AUTO_ERROR_ARGUMENT);
    // Only the column from the first append is there after five refusals.
    EXPECT_EQ(Tokens().size(), 1u);

    // An expression of its own, made by the application object and not tied to the filter.
    VARIANT other = DispatchCallMethod(m_pApp, "zqCreateZelvorantExpression", {});
    ASSERT_NE(other.GetDispatch(), nullptr);
    ASSERT_EQ(DispatchTry(other.GetDispatch(), "Append", DISPATCH_METHOD,
                          {VARIANT::I2(110), VARIANT::I2(1), VARIANT::Bstr("Year?"), VARIANT::I2(2)}, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(DispatchTry(other.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    // The expression object itself is the argument. The filter already begins with a column, yet
    // the prompt is accepted behind it, because it arrives as a reference and not as a new type-in
    // prompt.
    ASSERT_EQ(DispatchTry(pFilter, "Append", DISPATCH_METHOD, {other}, nullptr, nullptr), S_OK);
    ASSERT_FALSE(Tokens().empty());
    EXPECT_TRUE(Tokens().back()->IsCatalogPromptRef());
}

}  // namespace
