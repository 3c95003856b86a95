/*
 * Builds and adjusts the record that carries a prompt's definition between the manager and the
 * dialog. Each factory starts from a default record, sets name and message together and then its
 * kind's own fields, so fields of other kinds stay at their defaults. Only the type-in factory
 * goes on to SetDefaultValue, which reads the data type and so has to run after it is set. A name
 * may carry a folder path, and the short-name functions work on the part after its last backslash.
 */
#include "PromptDefinition.h"

#include "AtPrompt.h"
#include "PromptStrings.h"
#include "TextUtils.h"

// ReverseFind answers -1 when there is no backslash, so the + 1 gives Mid(0), the whole name. In
// Folder\Region the backslash is at 6, and Mid(7) is Region.
CString PromptDefinition::GetShortName() const { return name.Mid(name.ReverseFind('\\') + 1); }

void PromptDefinition::SetShortName(const char* text) {
    // Left keeps the folder part with its backslash; without one it is empty and text becomes the
    // whole name.
    name = name.Left(name.ReverseFind('\\') + 1) + CString(text != nullptr ? text : "");
}

void PromptDefinition::SetPrecision(int value) {
    // A value out of range is ignored, not clamped: 50 after 12 leaves 12.
    if (value >= 1 && value <= 38) precision = static_cast<SHORT>(value);
}

void PromptDefinition::SetDefaultValue() {
    switch (dataType) {
        case PromptType::String: defaultValue.Empty(); break;
        case PromptType::Number: defaultValue = LoadPromptString(IDS_PROMPT_NUMBER_SAMPLE); break;
        case PromptType::Time: defaultValue = FormatCurrentTime(LoadPromptString(IDS_PROMPT_TIME_PATTERN)); break;
        case PromptType::Date: defaultValue = FormatCurrentTime(LoadPromptString(IDS_PROMPT_DATE_PATTERN)); break;
        case PromptType::DateTime:
            defaultValue = FormatCurrentTime(LoadPromptString(IDS_PROMPT_DATETIME_PATTERN));
            break;
        case PromptType::Interval:
            defaultValue = FormatCurrentTime(LoadPromptString(IDS_PROMPT_INTERVAL_PATTERN));
            break;
        default: break;
    }
}

void PromptDefinition::NameAndMessage(const char* nameText, const char* messageText) {
    name = nameText != nullptr ? nameText : "";
    // The name has to be assigned before this, because a null or empty message copies it.
    message = messageText != nullptr && *messageText != '\0' ? CString(messageText) : name;
}

PromptDefinition PromptDefinition::ForTypeIn(const char* nameText, int type, const char* messageText,
                                             const char* defaultText) {
    PromptDefinition d;
    d.NameAndMessage(nameText, messageText);
    d.dataType = type;
    d.defaultValue = defaultText != nullptr ? defaultText : "";
    if (d.defaultValue.IsEmpty()) d.SetDefaultValue();
    return d;
}

PromptDefinition PromptDefinition::ForFilePickList(const char* file, const char* nameText, int type,
                                                   const char* messageText, BOOL multi, BOOL sort) {
    PromptDefinition d;
    d.NameAndMessage(nameText, messageText);
    d.dataFile = file != nullptr ? file : "";
    d.dataType = type;
    d.multiSelect = multi ? TRUE : FALSE;
    d.sorted = sort ? TRUE : FALSE;
    return d;
}

PromptDefinition PromptDefinition::ForReportPickList(const char* nameText, int type, const char* report,
                                                     const char* useName, int useNumber, const char* displayName,
                                                     int displayNumber, int displayType, const char* messageText,
                                                     BOOL multi, BOOL sort) {
    PromptDefinition d;
    d.NameAndMessage(nameText, messageText);
    d.dataType = type;
    d.sourceReport = report != nullptr ? report : "";
    d.useColumnName = useName != nullptr ? useName : "";
    d.useColumnNumber = useNumber;
    // One missing part drops the whole display column: a name with number 0 falls back to the use
    // column's name, number and type together, so the three never describe two different columns.
    const BOOL noDisplay = displayName == nullptr || *displayName == '\0' || displayNumber == 0 || displayType == 0;
    d.displayColumnName = noDisplay ? d.useColumnName : CString(displayName);
    d.displayColumnNumber = noDisplay ? useNumber : displayNumber;
    d.displayDataType = noDisplay ? type : displayType;
    d.multiSelect = multi ? TRUE : FALSE;
    d.sorted = sort ? TRUE : FALSE;
    return d;
}

PromptDefinition PromptDefinition::ForCatalogPickList(const char* nameText, int type, const char* useName,
                                                      const CatListID& useId, const char* displayName,
                                                      const CatListID& displayId, const char* messageText,
                                                      BOOL multi, BOOL sort) {
    PromptDefinition d;
    d.NameAndMessage(nameText, messageText);
    d.dataType = type;
    d.catalogUseName = useName != nullptr ? useName : "";
    d.catalogUseId = useId;
    // Name and id are likewise kept or replaced as a pair.
    const BOOL noDisplay = displayName == nullptr || *displayName == '\0' || displayId.IsNull();
    d.catalogDisplayName = noDisplay ? d.catalogUseName : CString(displayName);
    d.catalogDisplayId = noDisplay ? useId : displayId;
    d.multiSelect = multi ? TRUE : FALSE;
    d.sorted = sort ? TRUE : FALSE;
    return d;
}
