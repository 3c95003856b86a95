/*
 * Fills two map pairs from two sections of one definition file, the built-in section first and the
 * common section second, and answers general lookups in that same order. ReadDefinitions drives
 * ReadSection, which turns each listed name into an entry, then into a definition holder, and
 * files that under its name and display name. A flag set before each section tells
 * CreatePassThroughToken which rule applies to the words of that section. RemoveAllDefinitions
 * empties both pairs.
 */
#include "CBuiltInFunctionDefinitionTable.h"

#include "AtExprUserFunctionToken.h"
#include "CFunctionDefinitionHolder.h"
#include "FunctionDefinitionFile.h"
#include "FunctionDefinitionStrings.h"

IMPLEMENT_DYNCREATE(CBuiltInFunctionDefinitionTable, CFunctionDefinitionTable)

CBuiltInFunctionDefinitionTable::CBuiltInFunctionDefinitionTable() = default;

CBuiltInFunctionDefinitionTable::CBuiltInFunctionDefinitionTable(UINT fileStringId, UINT builtInSectionId,
                                                                 UINT commonSectionId)
    : CFunctionDefinitionTable(fileStringId), m_builtInSectionId(builtInSectionId), m_commonSectionId(commonSectionId) {}

// The cleanup is called here because a virtual call from the base destructor would no longer reach
// this class's override, and the maps would be gone by then.
CBuiltInFunctionDefinitionTable::~CBuiltInFunctionDefinitionTable() { RemoveAllDefinitions(); }

void CBuiltInFunctionDefinitionTable::RemoveAllDefinitions() {
    DeleteDefinitions(m_builtInNames, m_builtInDisplayNames);
    DeleteDefinitions(m_commonNames, m_commonDisplayNames);
}

void CBuiltInFunctionDefinitionTable::Serialize(MFCArchive& ar) {
    // Base part, built-in pair, common pair: this order is the archive's layout, and changing it
    // breaks the reading of archives already written.
    CFunctionDefinitionTable::Serialize(ar);
    SerializeDefinitionMaps(ar, m_builtInNames, m_builtInDisplayNames);
    SerializeDefinitionMaps(ar, m_commonNames, m_commonDisplayNames);
}

BOOL CBuiltInFunctionDefinitionTable::LookupFunction(const CString& name, CFunctionDefinitionHolder*& definition) const {
    return LookupIn(m_builtInNames, name, definition) || LookupIn(m_commonNames, name, definition);
}

BOOL CBuiltInFunctionDefinitionTable::LookupFunctionByDisplayName(const CString& name,
                                                                  CFunctionDefinitionHolder*& definition) const {
    return LookupIn(m_builtInDisplayNames, name, definition) || LookupIn(m_commonDisplayNames, name, definition);
}

void CBuiltInFunctionDefinitionTable::CollectFunctions(CObList& list) const {
    CollectFrom(m_builtInNames, list);
    CollectFrom(m_commonNames, list);
}

BOOL CBuiltInFunctionDefinitionTable::HasDefinitions() const {
    return !m_builtInNames.IsEmpty() || !m_commonNames.IsEmpty();
}

BOOL CBuiltInFunctionDefinitionTable::ReadDefinitions(const CString& path) {
    const FunctionDefinitionFile file(path);
    m_readingCommon = FALSE;
    TraceDefinitionReader("Reading built in function definitions\n\r");
    // Each result goes into a variable of its own, so the common section is read even when the
    // built-in one gave definitions; a call placed inside the || below would be skipped.
    const BOOL builtIn = ReadSection(file, m_builtInSectionId, FALSE, FnDefKind::Program, m_builtInNames,
                                     m_builtInDisplayNames);
    m_readingCommon = TRUE;
    TraceDefinitionReader("Reading common database function definitions\n\r");
    const BOOL common = ReadSection(file, m_commonSectionId, TRUE, FnDefKind::Database, m_commonNames,
                                    m_commonDisplayNames);
    return builtIn || common;
}

BOOL CBuiltInFunctionDefinitionTable::ReadSection(const FunctionDefinitionFile& file, UINT sectionId,
                                                  BOOL skipBuiltIn, int kind, CMapStringToOb& names,
                                                  CMapStringToOb& displayNames) {
    const std::vector<CString> functions = file.ReadKeyNames(LoadFunctionDefinitionText(sectionId));
    TraceDefinitionReader("  Number found: %d\n\r", static_cast<int>(functions.size()));
    const TypeNameTable types;
    for (const CString& name : functions) {
        FunctionDefinitionEntry entry(name);
        FunctionDefinitionCodes codes;
        const WORD errors = ReadDefinitionEntry(file, entry, codes, types);
        // A bad entry is reported and passed over, so it does not cost the rest of the section.
        if (errors != 0) {
            ReportDefinitionEntryErrors(name, errors);
            continue;
        }
        if (CFunctionDefinitionHolder* definition = BuildDefinition(skipBuiltIn, TRUE, kind, entry, codes))
            AddDefinition(names, displayNames, definition);
    }
    TraceDefinitionReader("  Number of definitions successfully read: %d\n\r", static_cast<int>(names.GetCount()));
    // One usable definition is enough: with five names listed and four rejected the answer is
    // still TRUE.
    return !names.IsEmpty();
}

AtExprToken* CBuiltInFunctionDefinitionTable::CreateFunctionToken(const CString& word, BOOL databaseFunctions) {
    CFunctionDefinitionHolder* definition = nullptr;
    const BOOL found = databaseFunctions ? LookupCommonFunction(word, definition) : LookupFunction(word, definition);
    return found && definition ? new AtExprUserFunctionToken(definition) : nullptr;
}

AtExprToken* CBuiltInFunctionDefinitionTable::CreatePassThroughToken(const CString& word) {
    const int length = word.GetLength();
    // Outside the common section the word needs brackets with at least one character between them:
    // "[A]" has length 3 and passes, "[]" has length 2 and does not. The length is tested first,
    // so an empty word is not indexed.
    if (m_readingCommon || (length >= 3 && word[0] == '[' && word[length - 1] == ']'))
        return MakePassThroughFunctionToken(word);
    TraceDefinitionReader("Not allowed to create DB pass through function, processing token: %s\n\r",
                          word.GetString());
    return nullptr;
}
