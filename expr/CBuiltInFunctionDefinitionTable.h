// The functions the program defines for every database, read from the
// built-in definition file in the program's folder: the built-in
// definitions, written in program terms (kind 0), and the common database
// functions, written in database terms (kind 1), which a database's own
// definition file may make available. The database table is built on top
// of it.
#pragma once

#include "CFunctionDefinitionTable.h"

class CBuiltInFunctionDefinitionTable : public CFunctionDefinitionTable {
    DECLARE_DYNCREATE(CBuiltInFunctionDefinitionTable)
public:
    CBuiltInFunctionDefinitionTable();
    CBuiltInFunctionDefinitionTable(UINT fileStringId, UINT builtInSectionId, UINT commonSectionId);
    ~CBuiltInFunctionDefinitionTable() override;

    // The built-in pair, then the common pair.
    void Serialize(MFCArchive& ar) override;
    // The built-in definitions first, then the common ones.
    BOOL LookupFunction(const CString& name, CFunctionDefinitionHolder*& definition) const override;
    BOOL LookupFunctionByDisplayName(const CString& name, CFunctionDefinitionHolder*& definition) const override;
    void CollectFunctions(CObList& list) const override;
    BOOL ReadDefinitions(const CString& path) override;
    // databaseFunctions: the common functions only; else any.
    AtExprToken* CreateFunctionToken(const CString& word, BOOL databaseFunctions) override;
    // While the common section is read any word names a database function;
    // in built-in definitions only a bracketed word does.
    AtExprToken* CreatePassThroughToken(const CString& word) override;
    BOOL HasDefinitions() const override;
    void EnsureLoaded() override {}

    // For the database table.
    void CollectFunctionDefinitions(CObList& list) const { CollectFrom(m_builtInNames, list); }
    BOOL LookupBuiltInFunction(const CString& name, CFunctionDefinitionHolder*& definition) const {
        return LookupIn(m_builtInNames, name, definition);
    }
    BOOL LookupCommonFunction(const CString& name, CFunctionDefinitionHolder*& definition) const {
        return LookupIn(m_commonNames, name, definition);
    }
    void CollectCommonFunctions(CObList& list) const { CollectFrom(m_commonNames, list); }

protected:
    void RemoveAllDefinitions() override;

private:
    // One list section into one map pair.
    BOOL ReadSection(const FunctionDefinitionFile& file, UINT sectionId, BOOL skipBuiltIn, int kind,
                     CMapStringToOb& names, CMapStringToOb& displayNames);

    UINT m_builtInSectionId = 0;
    UINT m_commonSectionId = 0;
    BOOL m_readingCommon = FALSE;
    CMapStringToOb m_builtInNames;
    CMapStringToOb m_builtInDisplayNames;
    CMapStringToOb m_commonNames;
    CMapStringToOb m_commonDisplayNames;
};
