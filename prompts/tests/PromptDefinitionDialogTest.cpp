// The definition dialog's decisions: the SQL types offered by data type,
// what the extension shows when the type changes, the values written on
// OK, the name edit, and the order of the checks of OK.
#include <stdexcept>
#include <vector>

#include "AtExpr.h"
#include "BrnTypes.h"
#include "PromptDefinition.h"
#include "PromptDefinitionChecks.h"
#include "PromptOwnerDoubles.h"
#include "PromptTestSupport.h"
#include "ZelStrings.h"
#include "catalog/model/AtFolder.h"

using namespace prompttest;

namespace {

const PromptSqlType& TypeOfColumn(int columnType) {
    for (const PromptSqlType& type : PromptSqlTypes())
        if (type.columnType == columnType) return type;
    throw std::out_of_range("no such SQL type");
}

TEST(PromptSqlTypesTest, TypesOfferedByDataType) {
    struct Case {
        int dataType;
        std::vector<int> columnTypes;
    } cases[] = {
        {3, {1, 2, 3}}, {2, {5, 4, 6, 7, 8, 11}}, {4, {12}}, {5, {13}}, {6, {14}}, {7, {15}}, {1, {}},
        {8, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> offered;
        for (const PromptSqlType* type : PromptSqlTypesFor(c.dataType)) offered.push_back(type->columnType);
        EXPECT_EQ(offered, c.columnTypes) << c.dataType;
    }
    const PromptSqlType& decimal = TypeOfColumn(6);
    EXPECT_TRUE(decimal.hasLength);
    EXPECT_EQ(decimal.minLength, 1);
    EXPECT_EQ(decimal.maxLength, 20);
    EXPECT_EQ(decimal.maxPrecision, 38);
    // The database layer binds a parameter of code 11 as an eight-byte
    // integer and one of code 8 as a double: the names must say so, or a
    // user picks the integer for values with a fraction.
    EXPECT_STREQ(ZelGetString(TypeOfColumn(BRN_TYPE_BIGINT).nameId), "Big integer");
    EXPECT_STREQ(ZelGetString(TypeOfColumn(BRN_TYPE_DOUBLE).nameId), "Float");
}

TEST(PromptSqlTypesTest, ANewTypeKeepsCarriedValuesOnlyWithinItsRanges) {
    const PromptSqlType& decimal = TypeOfColumn(6);
    const PromptSqlType& floating = TypeOfColumn(8);
    const PromptSqlType& varchar = TypeOfColumn(2);
    const PromptSqlType& chars = TypeOfColumn(1);
    // Decimal with precision 12 (its default, not carried) and 30, scale 2,
    // length 10.
    struct Case {
        const char* what;
        const PromptSqlType& from;
        int length, precision, scale;
        const PromptSqlType& to;
        int shownLength, shownPrecision, shownScale;
    } cases[] = {
        {"decimal 30 to float", decimal, 10, 30, 2, floating, 8, 15, 2},      // 30 lies beyond float's 15
        {"decimal 14 to float", decimal, 10, 14, 2, floating, 8, 14, 2},      // within: kept
        {"decimal default to float", decimal, 6, 12, 0, floating, 8, 15, 0},  // defaults are not carried
        {"decimal to decimal", decimal, 10, 30, 2, decimal, 10, 30, 2},       // only decimals keep a length
        {"char to varchar", chars, 300, 0, 0, varchar, 300, 0, 0},
        {"char 5000 to varchar", chars, 5000, 0, 0, varchar, 4096, 0, 0},  // beyond 4096: the default
        {"float to varchar", floating, 8, 15, 0, varchar, 4096, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PromptSqlValues carried = CarrySqlValues(c.from, c.length, c.precision, c.scale);
        const PromptSqlShown shown = ShowSqlType(c.to, carried);
        EXPECT_EQ(shown.sqlType, c.to.columnType);
        EXPECT_EQ(shown.length, c.shownLength);
        if (c.to.hasPrecisionAndScale) {
            EXPECT_EQ(shown.precision, c.shownPrecision);
            EXPECT_EQ(shown.scale, c.shownScale);
        }
    }
    EXPECT_TRUE(ShowSqlType(decimal, PromptSqlValues()).lengthApplies);
    EXPECT_FALSE(ShowSqlType(floating, PromptSqlValues()).lengthApplies);
    EXPECT_FALSE(ShowSqlType(varchar, PromptSqlValues()).precisionAndScaleApply);
}

TEST(PromptSqlTypesTest, AcceptedValuesGoIntoTheDefinition) {
    PromptDefinition definition;
    definition.precision = 9;
    WriteSqlValues(definition, 6, 0, 0, 2, TRUE);
    EXPECT_EQ(definition.parameterType, 6);
    EXPECT_EQ(definition.parameterLength, 256);
    EXPECT_EQ(definition.precision, 1);
    EXPECT_EQ(definition.scale, 2);
    EXPECT_TRUE(definition.neverAsked);
    WriteSqlValues(definition, 6, 12, 39, 0, FALSE);
    EXPECT_EQ(definition.parameterLength, 12);
    EXPECT_EQ(definition.precision, 1);  // above 38: unchanged
    EXPECT_FALSE(definition.neverAsked);
}

TEST(PromptDefinitionNameTest, ABackslashIsRefusedAndTheFolderPartStays) {
    PromptDefinition definition;
    definition.name = "\\Sales\\Region";
    CString text = "Ar\\ea";
    EXPECT_FALSE(ApplyPromptNameText(definition, text));
    EXPECT_EQ(text, "Area");
    EXPECT_EQ(definition.name, "\\Sales\\Region");
    EXPECT_TRUE(ApplyPromptNameText(definition, text));
    EXPECT_EQ(definition.name, "\\Sales\\Area");
}

class PromptDefinitionDialogTest : public PromptTest {
protected:
    TestServices m_services;
    TestQuery m_query;
};

TEST_F(PromptDefinitionDialogTest, OkChecksTheDefaultThenTheNameThenTheKind) {
    m_query.AddPrompt(TypeIn("Taken"));
    PromptManager manager(&m_query);
    manager.SetDefinition(std::make_unique<PromptDefinition>());
    PromptDefinition& d = *manager.GetDefinition();
    d.name = "Taken";
    d.dataType = 4;
    d.defaultValue = "2001/01/01";
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::TypeIn, TRUE, ""),
              PromptDefinitionVerdict::InvalidDefault);
    d.defaultValue = "2001-1-1";  // what the run-time dialog takes
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::TypeIn, TRUE, ""),
              PromptDefinitionVerdict::NameTaken);
    // Editing the prompt that bears the name keeps it; a prompt renamed to
    // the name in other letter case would be a second prompt of that name.
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::TypeIn, TRUE, "Taken"),
              PromptDefinitionVerdict::Accepted);
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::TypeIn, TRUE, "TAKEN"),
              PromptDefinitionVerdict::NameTaken);
    d.name = "Fresh";
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::TypeIn, TRUE, ""), PromptDefinitionVerdict::Accepted);
    EXPECT_EQ(CheckDefinitionForOk(manager, PromptKind::FilePickList, TRUE, ""),
              PromptDefinitionVerdict::KindIncomplete);
}

TEST_F(PromptDefinitionDialogTest, ButtonsByKindAndSelection) {
    PromptManager manager(&m_query);
    manager.SetDefinition(std::make_unique<PromptDefinition>());
    PromptDefinition& d = *manager.GetDefinition();
    d.name = "Prompt";
    d.dataType = 3;
    const PromptDefinitionSelection none;
    const PromptDefinitionButtons typed = DefinitionButtons(manager, PromptKind::TypeIn, FALSE, 252, none);
    EXPECT_TRUE(typed.ok);
    EXPECT_TRUE(typed.useDefaultWithoutAsking);
    const PromptDefinitionButtons readOnly = DefinitionButtons(manager, PromptKind::TypeIn, TRUE, 252, none);
    EXPECT_FALSE(readOnly.ok);
    EXPECT_FALSE(readOnly.useDefaultWithoutAsking);

    // A data file that is not there: no OK and no type choice yet.
    d.dataFile = "/nonexistent/values.txt";
    const PromptDefinitionButtons file =
        DefinitionButtons(manager, PromptKind::FilePickList, FALSE, 252, none);
    EXPECT_FALSE(file.ok);
    EXPECT_FALSE(file.dataType);
    EXPECT_TRUE(file.fileSort);
    EXPECT_TRUE(file.clearUseDefault);

    // A report column may become the value column only when the prompt may
    // take its data type; any selected column may be the display column.
    PromptDefinitionSelection number;
    number.hasColumn = TRUE;
    number.columnDataType = 2;
    struct Case {
        WORD mask;
        BOOL value;
    } masks[] = {{252, TRUE}, {1 << 3, FALSE}, {0, FALSE}};
    for (const Case& c : masks) {
        const PromptDefinitionButtons report =
            DefinitionButtons(manager, PromptKind::ReportPickList, FALSE, c.mask, number);
        EXPECT_TRUE(report.displayColumn) << c.mask;
        EXPECT_EQ(report.valueColumn, c.value) << c.mask;
    }

    // A catalog folder is neither; a value item is the value column only of
    // a prompt that may take its type, or of one that may take any.
    AtFolder folder(nullptr, "Sales", 0);
    AtExpr item(AtExpr::KindCalculation);
    item.SetDataType(3);
    PromptDefinitionSelection ofFolder, ofItem;
    ofFolder.catalogItem = &folder;
    ofItem.catalogItem = &item;
    ofItem.catalogItemDataType = 3;
    const PromptDefinitionButtons onFolder =
        DefinitionButtons(manager, PromptKind::CatalogPickList, FALSE, 252, ofFolder);
    EXPECT_FALSE(onFolder.displayColumn);
    EXPECT_FALSE(onFolder.valueColumn);
    EXPECT_TRUE(DefinitionButtons(manager, PromptKind::CatalogPickList, FALSE, 252, ofItem).valueColumn);
    EXPECT_FALSE(DefinitionButtons(manager, PromptKind::CatalogPickList, FALSE, 1 << 2, ofItem).valueColumn);
    EXPECT_TRUE(DefinitionButtons(manager, PromptKind::CatalogPickList, FALSE, 0, ofItem).valueColumn);
    EXPECT_TRUE(DefinitionButtons(manager, PromptKind::CatalogPickList, FALSE, 1 << 2, ofItem).displayColumn);
}

}  // namespace
