/*
 * Makes the definition dialog's decisions from the values handed in and the prompt manager's
 * state. A fixed table of SQL types drives the extension: PromptSqlTypesFor filters it by data
 * type, CarrySqlValues takes the edits when the user leaves a type, ShowSqlType fits them to the
 * next one, and WriteSqlValues stores the accepted result. The other functions vet the typed name,
 * order the checks of OK and choose the buttons to enable.
 */
#include "PromptDefinitionChecks.h"

#include "PromptDefinition.h"
#include "PromptManager.h"
#include "ZelTextIds.h"

namespace {

constexpr int kMinScale = -32767;
constexpr int kMaxScale = 32767;

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// These are the column types of the table rows with value type 2; the BIGINT row's 11 stands apart
// from the run 4 to 8.
bool IsNumericColumnType(int columnType) {
    return (columnType >= 4 && columnType <= 8) || columnType == 11;
}
bool IsCharacterColumnType(int columnType) {
    return columnType >= 1 && columnType <= 3;
}

}  // namespace

// The table is built once, on the first call. PromptSqlTypesFor hands out pointers into it, so its
// rows must not move or change afterwards.
const std::vector<PromptSqlType>& PromptSqlTypes() {
    // name, column type, value type, length?, precision and scale?,
    // length (default, range), scale (default, range), precision (default, range)
    static const std::vector<PromptSqlType> types = {
        {IDS_PROMPT_SQL_TYPE_CHAR, 1, 3, true, false, 256, 1, 65535, 0, kMinScale, kMaxScale, 0, 1, 32767},
        {IDS_PROMPT_SQL_TYPE_VARCHAR, 2, 3, true, false, 4096, 1, 4096, 0, kMinScale, kMaxScale, 0, 1, 32767},
        {IDS_PROMPT_SQL_TYPE_LONG_VARCHAR, 3, 3, true, false, 65535, 1, 65535, 0, kMinScale, kMaxScale, 0, 1,
         32767},
        {IDS_PROMPT_SQL_TYPE_INTEGER, 5, 2, false, true, 4, 4, 4, 0, kMinScale, kMaxScale, 9, 1, 9},
        {IDS_PROMPT_SQL_TYPE_SMALLINT, 4, 2, false, true, 2, 2, 2, 0, kMinScale, kMaxScale, 4, 1, 4},
        {IDS_PROMPT_SQL_TYPE_DECIMAL, 6, 2, true, true, 6, 1, 20, 0, kMinScale, kMaxScale, 12, 1, 38},
        {IDS_PROMPT_SQL_TYPE_REAL, 7, 2, false, true, 4, 4, 4, 0, kMinScale, kMaxScale, 6, 1, 6},
        {IDS_PROMPT_SQL_TYPE_FLOAT, 8, 2, false, true, 8, 8, 8, 0, kMinScale, kMaxScale, 15, 1, 15},
        {IDS_PROMPT_SQL_TYPE_BIGINT, 11, 2, false, true, 8, 8, 8, 0, kMinScale, kMaxScale, 15, 1, 19},
        {IDS_PROMPT_SQL_TYPE_DATE, 12, 4, false, false, 4, 4, 4, 0, kMinScale, kMaxScale, 0, 1, 8},
        {IDS_PROMPT_SQL_TYPE_TIME, 13, 5, false, false, 4, 4, 4, 0, kMinScale, kMaxScale, 0, 1, 9},
        {IDS_PROMPT_SQL_TYPE_TIMESTAMP, 14, 6, false, false, 8, 8, 8, 0, kMinScale, kMaxScale, 0, 1, 17},
        {IDS_PROMPT_SQL_TYPE_INTERVAL, 15, 7, false, false, 4, 4, 4, 0, kMinScale, kMaxScale, 0, 1, 17},
    };
    return types;
}

// Data type 2 gives six rows, INTEGER first; a type that no row serves, such as 0, gives an empty
// list.
std::vector<const PromptSqlType*> PromptSqlTypesFor(int dataType) {
    std::vector<const PromptSqlType*> offered;
    for (const PromptSqlType& type : PromptSqlTypes())
        if (type.valueType == dataType) offered.push_back(&type);
    return offered;
}

PromptSqlShown ShowSqlType(const PromptSqlType& type, const PromptSqlValues& carried) {
    PromptSqlShown shown;
    shown.sqlType = type.columnType;
    shown.lengthApplies = type.hasLength;
    shown.precisionAndScaleApply = type.hasPrecisionAndScale;
    // Scale and precision carry only between numeric types, and each is judged by itself. Going
    // from DECIMAL with precision 20 and scale 2 to INTEGER keeps the scale, but 20 exceeds
    // INTEGER's 9, so the precision shows the default 9.
    const bool numbersCarry =
        type.valueType == 2 && type.hasPrecisionAndScale && IsNumericColumnType(carried.sqlType);
    shown.scale = numbersCarry && InRange(carried.scale, type.minScale, type.maxScale) ? carried.scale
                                                                                       : type.defaultScale;
    shown.precision = numbersCarry && InRange(carried.precision, type.minPrecision, type.maxPrecision)
                          ? carried.precision
                          : type.defaultPrecision;
    // Length carries among the character types, or from column type 6 to itself. A CHAR length of
    // 100 is kept for VARCHAR, while 5000 exceeds its 4096 and gives way to the default.
    const bool lengthCarries = carried.length != 0 &&
                               InRange(carried.length, type.minLength, type.maxLength) && type.hasLength &&
                               ((type.valueType == 3 && IsCharacterColumnType(carried.sqlType)) ||
                                (type.columnType == 6 && carried.sqlType == 6));
    shown.length = lengthCarries ? carried.length : type.defaultLength;
    return shown;
}

PromptSqlValues CarrySqlValues(const PromptSqlType& current, int length, int precision, int scale) {
    PromptSqlValues carried;
    carried.sqlType = current.columnType;
    // A value not carried must fail the range tests of ShowSqlType. 0 does so for length and
    // precision, whose minimums are 1 or more, but it is a valid scale, hence kNoScale. CHAR left
    // at its default 256 therefore shows 4096 after a switch to VARCHAR.
    carried.length = length == current.defaultLength ? 0 : length;
    carried.precision = precision == current.defaultPrecision ? 0 : precision;
    carried.scale = scale == current.defaultScale ? PromptSqlValues::kNoScale : scale;
    return carried;
}

void WriteSqlValues(PromptDefinition& definition, int sqlType, int length, int precision, int scale,
                    BOOL useDefaultWithoutAsking) {
    definition.parameterType = static_cast<WORD>(sqlType);
    definition.parameterLength = length == 0 ? 256 : length;
    definition.SetPrecision(precision == 0 ? 1 : precision);
    definition.scale = static_cast<SHORT>(scale);
    definition.neverAsked = useDefaultWithoutAsking ? TRUE : FALSE;
}

BOOL ApplyPromptNameText(PromptDefinition& definition, CString& text) {
    const int backslash = text.Find('\\');
    if (backslash >= 0) {
        // The definition keeps its name here, and only one backslash goes: A\B\C comes back as
        // AB\C, which would be refused again.
        text.Delete(backslash);
        return FALSE;
    }
    definition.SetShortName(text);
    return TRUE;
}

PromptDefinitionVerdict CheckDefinitionForOk(PromptManager& manager, int kind, BOOL isNew,
                                             const CString& initialName) {
    const PromptDefinition* definition = manager.GetDefinition();
    if (definition == nullptr) return PromptDefinitionVerdict::KindIncomplete;
    if (kind == PromptKind::TypeIn && !manager.IsValidDefault())
        return PromptDefinitionVerdict::InvalidDefault;
    // Names are case-sensitive: a prompt renamed to another's name in other
    // letter case would make two prompts of one name.
    if (manager.IsNameOfOtherPrompt(isNew) && definition->name != initialName)
        return PromptDefinitionVerdict::NameTaken;
    // Runs last because it can also clear the picked values of the working prompt; a refusal by an
    // earlier check leaves them alone.
    if (!manager.CheckKindFields(kind, isNew)) return PromptDefinitionVerdict::KindIncomplete;
    return PromptDefinitionVerdict::Accepted;
}

PromptDefinitionButtons DefinitionButtons(PromptManager& manager, int kind, BOOL readOnly, WORD typeMask,
                                          const PromptDefinitionSelection& selection) {
    PromptDefinitionButtons buttons;
    if (readOnly) return buttons;
    // The range test keeps the shift within the 16 bits of the mask. A mask of 0x0C holds types 2
    // and 3.
    auto maskHolds = [typeMask](int dataType) {
        return dataType >= 0 && dataType < 16 && (typeMask & (1u << dataType)) != 0;
    };
    switch (kind) {
        case PromptKind::TypeIn:
            buttons.ok = manager.HasValidDefault();
            buttons.useDefaultWithoutAsking = TRUE;
            break;
        case PromptKind::FilePickList: {
            const PromptDefinition* definition = manager.GetDefinition();
            buttons.ok = manager.HasDataFile();
            // The type choice needs only an existing file. HasDataFile also wants a data type, so
            // using it here would keep the user from choosing the first one.
            buttons.dataType = definition != nullptr && PromptManager::DataFileExists(definition->dataFile);
            buttons.fileSort = TRUE;
            buttons.clearUseDefault = TRUE;
            break;
        }
        case PromptKind::ReportPickList:
            // This is more than a test: it may replace the definition's source report path with a
            // completed one.
            buttons.ok = manager.HasValidReportSource() != 0;
            buttons.displayColumn = selection.hasColumn;
            buttons.valueColumn = selection.hasColumn && maskHolds(selection.columnDataType);
            buttons.clearUseDefault = TRUE;
            break;
        case PromptKind::CatalogPickList: {
            buttons.ok = manager.HasValueColumn();
            AtNode* item = selection.catalogItem;
            buttons.displayColumn = item != nullptr && PromptManager::IsNonFolderItemWithoutPrompts(item);
            buttons.valueColumn = buttons.displayColumn;
            // Only value items are held to the mask, and here a mask of 0 admits them all.
            if (buttons.valueColumn && PromptManager::IsValueItemWithoutPrompts(item))
                buttons.valueColumn = typeMask == 0 || maskHolds(selection.catalogItemDataType);
            buttons.clearUseDefault = TRUE;
            break;
        }
        default:
            break;
    }
    return buttons;
}
