// PromptDefinition: the record that the prompt definition dialog edits. The
// manager copies a prompt into it, the dialog changes it, and the manager
// turns it back into a prompt of the chosen kind (a new object when the kind
// changed). Automation fills one to make prompts as well.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "wintypes.h"

class PromptDefinition {
public:
    PromptDefinition() = default;

    // Every field back to its default.
    void Reset() { *this = PromptDefinition(); }
    // The name after its last backslash (all of it without one), and its
    // replacement.
    CString GetShortName() const;
    void SetShortName(const char* text);
    // 1 to 38 only.
    void SetPrecision(int precision);
    // The default by data type: character empty; number the number sample;
    // time, date, date-time and interval the current time in the pattern of
    // the type; other types leave the text as it is.
    void SetDefaultValue();

    // Records of one kind; a message left empty becomes the name.
    static PromptDefinition ForTypeIn(const char* name, int dataType, const char* message, const char* defaultValue);
    static PromptDefinition ForFilePickList(const char* dataFile, const char* name, int dataType, const char* message,
                                            BOOL multiSelect, BOOL sorted);
    // A display column left empty (no name, number or type) is the use
    // column, with the data type as its type.
    static PromptDefinition ForReportPickList(const char* name, int dataType, const char* sourceReport,
                                              const char* useName, int useNumber, const char* displayName,
                                              int displayNumber, int displayDataType, const char* message,
                                              BOOL multiSelect, BOOL sorted);
    // A display item left empty (no name or the null id) is the use item.
    static PromptDefinition ForCatalogPickList(const char* name, int dataType, const char* useName,
                                               const CatListID& useId, const char* displayName,
                                               const CatListID& displayId, const char* message, BOOL multiSelect,
                                               BOOL sorted);

    CString name;
    CString message;
    int dataType = 0;
    WORD parameterType = 1;
    int parameterLength = 256;
    BOOL neverAsked = FALSE;
    SHORT scale = 0;
    SHORT precision = 1;
    BYTE parameterFlag = 0;
    CString defaultValue;
    BOOL multiSelect = FALSE;
    BOOL sorted = TRUE;
    CString dataFile;
    CString sourceReport;
    CString useColumnName;
    int useColumnNumber = 0;
    CString displayColumnName;
    int displayColumnNumber = 0;
    int displayDataType = 0;
    CString catalogUseName;
    CatListID catalogUseId;
    CString catalogDisplayName;
    CatListID catalogDisplayId;

private:
    void NameAndMessage(const char* nameText, const char* messageText);
};
