// What the prompt definition dialog decides without its windows: the SQL
// data types a prompt's value may be bound as, the length, precision and
// scale that the dialog's extension shows for one of them (carried over
// from the type chosen before when they fit), the name typed into the name
// edit, and whether the definition may be accepted. The windowed dialog
// shows these and reads its controls back into them.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtNode;
class PromptDefinition;
class PromptManager;

// One SQL data type a prompt's value can be bound as.
struct PromptSqlType {
    UINT nameId;     // the text of its name
    int columnType;  // the database layer's column type code
    int valueType;   // the prompt data type it serves
    bool hasLength;
    bool hasPrecisionAndScale;
    int defaultLength, minLength, maxLength;
    int defaultScale, minScale, maxScale;
    int defaultPrecision, minPrecision, maxPrecision;
};

// Every SQL data type, in the order the dialog offers them.
const std::vector<PromptSqlType>& PromptSqlTypes();
// Those serving a prompt data type, in that order.
std::vector<const PromptSqlType*> PromptSqlTypesFor(int dataType);

// The SQL values of the extension: the type chosen before and the length,
// precision and scale it had, which a newly chosen type keeps when they fit
// its ranges. A value equal to its type's default is not carried.
struct PromptSqlValues {
    static constexpr int kNoScale = -2147483647 - 1;  // lies outside every scale range
    int sqlType = -1;
    int length = 0;
    int precision = 0;
    int scale = 0;
};

// What the length, precision and scale edits show for the type chosen,
// given what was carried over, and which of them apply.
struct PromptSqlShown {
    int sqlType = 0;
    int length = 0;
    int precision = 0;
    int scale = 0;
    bool lengthApplies = false;
    bool precisionAndScaleApply = false;
};
PromptSqlShown ShowSqlType(const PromptSqlType& type, const PromptSqlValues& carried);
// The values to carry when the user is about to choose another type: the
// edits' values, except those equal to the current type's defaults.
PromptSqlValues CarrySqlValues(const PromptSqlType& current, int length, int precision, int scale);
// The accepted extension into the definition: a length of 0 is 256, a
// precision of 0 is 1 (the definition keeps only 1 to 38), and the switch
// to use the default without asking.
void WriteSqlValues(PromptDefinition& definition, int sqlType, int length, int precision, int scale,
                    BOOL useDefaultWithoutAsking);

// The name edit's new text. A backslash is refused: FALSE, and text loses
// its first backslash (the dialog beeps and puts the caret back). Otherwise
// the definition's name keeps its folder part up to its last backslash
// followed by text.
BOOL ApplyPromptNameText(PromptDefinition& definition, CString& text);

// Why OK keeps the definition dialog open, or that it may close.
enum class PromptDefinitionVerdict {
    Accepted,
    InvalidDefault,  // a typed-in prompt's default is no value of its type: beep, focus on the default
    NameTaken,       // another prompt bears the name: the message naming it
    KindIncomplete,  // the kind's own fields are missing: no message
};
// The checks of OK in their order, for a definition of kind (the manager's
// kind numbers) opened under initialName; isNew as the dialog was opened.
PromptDefinitionVerdict CheckDefinitionForOk(PromptManager& manager, int kind, BOOL isNew,
                                             const CString& initialName);

// What is selected in the definition dialog's source lists: a column of
// the source report (with its data type) or a catalog item (with the data
// type it has as a value).
struct PromptDefinitionSelection {
    BOOL hasColumn = FALSE;
    int columnDataType = 0;
    AtNode* catalogItem = nullptr;
    int catalogItemDataType = 0;
};

// The buttons the definition dialog enables after a change, by kind.
struct PromptDefinitionButtons {
    BOOL ok = FALSE;
    BOOL dataType = FALSE;  // a data-file pick list's type choice and its label
    BOOL fileSort = FALSE;  // a data-file pick list's sort switch
    BOOL useDefaultWithoutAsking = FALSE;
    BOOL clearUseDefault = FALSE;  // pick lists never use a default without asking
    BOOL valueColumn = FALSE;
    BOOL displayColumn = FALSE;
};
// typeMask is the data types the prompt may have (bit n for type n); a
// read-only dialog enables nothing.
PromptDefinitionButtons DefinitionButtons(PromptManager& manager, int kind, BOOL readOnly, WORD typeMask,
                                          const PromptDefinitionSelection& selection);
