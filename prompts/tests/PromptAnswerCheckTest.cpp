// The check of answers given without the run-time dialog: the forms it
// binds, and the prompts whose values are not a user's answers.
#include <gtest/gtest.h>

#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtTypeInPrompt.h"
#include "ObjectID.h"
#include "PromptAnswerCheck.h"
#include "data/errors/QueryExeError.h"

namespace {

TEST(PromptAnswerCheckTest, AnswersAreBoundInTheFormTheEnginesCompare) {
    struct Case {
        int type;
        const char* text;
        const char* bound;  // null: refused
    };
    const Case cases[] = {
        {2, " 12.5 ", "12.5"},
        {2, "1e5", "1e5"},
        {2, "-3", "-3"},
        {2, "", nullptr},
        {2, "inf", nullptr},  // a double, but no SQL number
        {2, "nan", nullptr},
        {2, "0x10", nullptr},
        {2, "1 OR 1=1", nullptr},
        {3, "", ""},
        {3, "x' or 'a'='a", "x' or 'a'='a"},
        {4, "2021-3-1", "2021-03-01"},
        {4, "2021-03-31' OR '1'='1", nullptr},
        {5, " 9:05:00.250 ", "9:05:00.250"},
        {5, "9:5:00", nullptr},
        {6, "2001-2-3  10:30:00", "2001-02-03 10:30:00"},
        {6, "2001-2-3", nullptr},
        {7, " 3 10:00:00", "3 10:00:00"},
        {7, "3", nullptr},
        // Types that are never typed in pass as they are.
        {0, "anything", "anything"},
        {8, "long text", "long text"},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        const BOOL accepted = NormalizePromptAnswer(text, c.type);
        EXPECT_EQ(accepted != FALSE, c.bound != nullptr) << c.type << " '" << c.text << "'";
        if (accepted && c.bound != nullptr) {
            EXPECT_EQ(text, c.bound) << c.type << " '" << c.text << "'";
        }
    }
}

TEST(PromptAnswerCheckTest, EverySelectedValueIsCheckedAndOnlyUsersAnswersAre) {
    const ObjectID query;
    CObList errors;

    AtFilePickListPrompt pick;
    pick.SetName("Years");
    pick.SetDataType(4);
    pick.SetMultiSelect(TRUE);
    CStringArray values;
    values.Add("2021-1-1");
    values.Add("2021-2-1");
    pick.SetSelectedValues(values);
    EXPECT_TRUE(CheckPromptAnswers(pick, FALSE, query, errors));
    ASSERT_EQ(pick.GetSelectedValues().GetSize(), 2);
    EXPECT_EQ(pick.GetSelectedValues()[1], "2021-02-01");
    values.Add("2021-02-30x");
    pick.SetSelectedValues(values);
    EXPECT_FALSE(CheckPromptAnswers(pick, FALSE, query, errors));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(errors.GetHead())->GetCodeValue(), QueryErrorCode::PromptAnswerRefused);
    while (!errors.IsEmpty()) delete errors.RemoveHead();

    // A parameter prompt's value comes from another query's row; a null
    // value (an output parameter) and a prompt without an answer pass too.
    AtParameterPrompt parameter;
    parameter.SetDataType(2);
    parameter.SetValueText("'x'");
    EXPECT_TRUE(CheckPromptAnswers(parameter, FALSE, query, errors));
    AtTypeInPrompt output;
    output.SetDataType(2);
    output.SetNullValue(TRUE);
    EXPECT_TRUE(CheckPromptAnswers(output, FALSE, query, errors));
    AtTypeInPrompt unanswered;
    unanswered.SetDataType(2);
    EXPECT_TRUE(CheckPromptAnswers(unanswered, FALSE, query, errors));
    EXPECT_TRUE(errors.IsEmpty());

    // The room of a text column binds only a prompt shown in one.
    AtTypeInPrompt note;
    note.SetName("Note");
    note.SetDataType(3);
    note.SetValueText(CString(std::string(5000, 'n').c_str()));
    EXPECT_TRUE(CheckPromptAnswers(note, FALSE, query, errors));
    EXPECT_FALSE(CheckPromptAnswers(note, TRUE, query, errors));
    EXPECT_EQ(errors.GetCount(), 1);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
}

}  // namespace
