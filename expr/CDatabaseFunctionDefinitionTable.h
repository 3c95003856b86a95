// The function table in force: what the database of the open catalog
// offers. It starts from the built-in table and reads the definition file
// of the database's two-letter code (program folder, code, then the text of
// string 37419), which adapts built-in functions (restricts their argument
// types, replaces their definitions by database terms, or declares them
// supported as they are), makes common database functions available and
// adds functions of that database alone. For six codes the database is
// asked which functions it supports, and what it cannot run is dropped.
#pragma once

#include "CFunctionDefinitionTable.h"

class CBuiltInFunctionDefinitionTable;
class IFunctionTableDatabase;

class CDatabaseFunctionDefinitionTable : public CFunctionDefinitionTable {
    DECLARE_DYNCREATE(CDatabaseFunctionDefinitionTable)
public:
    CDatabaseFunctionDefinitionTable();
    // builtIn and database are not owned; database may be null (no
    // back-end type, no supported-function list).
    CDatabaseFunctionDefinitionTable(CBuiltInFunctionDefinitionTable* builtIn, const CString& databaseName,
                                     const CString& databaseCode, IFunctionTableDatabase* database,
                                     UINT fileStringId, UINT builtInSectionId, UINT commonSectionId,
                                     UINT specificSectionId);
    ~CDatabaseFunctionDefinitionTable() override;

    // The adapted, the common and the specific pairs.
    void Serialize(MFCArchive& ar) override;
    BOOL LookupFunction(const CString& name, CFunctionDefinitionHolder*& definition) const override;
    BOOL LookupFunctionByDisplayName(const CString& name, CFunctionDefinitionHolder*& definition) const override;
    void CollectFunctions(CObList& list) const override;
    // For the six codes with a supported-function list: that list's text.
    BOOL LoadCached(MFCArchive& ar) override;
    void StoreCached(MFCArchive& ar) override;
    // Also out of date when the built-in file is missing or newer.
    BOOL IsCacheOutOfDate(const CString& definitionPath, const CString& cachePath, BOOL& missing) override;
    void GetDefinitionFilePath(CString& path) override;
    BOOL ReadDefinitions(const CString& path) override;
    AtExprToken* CreateFunctionToken(const CString& word, BOOL databaseFunctions) override;
    AtExprToken* CreatePassThroughToken(const CString& word) override { return MakePassThroughFunctionToken(word); }
    BOOL HasDefinitions() const override;
    // Copies of the built-in definitions when the adapted map is empty.
    void EnsureLoaded() override;

    const CString& GetDatabaseCode() const { return m_databaseCode; }
    const CString& GetDatabaseName() const { return m_databaseName; }
    CBuiltInFunctionDefinitionTable* GetBuiltInTable() const { return m_builtIn; }
    BOOL LookupOverriddenBuiltIn(const CString& name, CFunctionDefinitionHolder*& definition) const {
        return LookupIn(m_adaptedNames, name, definition);
    }
    void CollectOverriddenBuiltIns(CObList& list) const { CollectFrom(m_adaptedNames, list); }
    // The common functions made available, then the specific ones.
    BOOL LookupDatabaseFunction(const CString& name, CFunctionDefinitionHolder*& definition) const;
    void CollectDatabaseFunctions(CObList& list) const;

    // "SY" becomes the back-end type the database reports, when that is two
    // capitals or digits (it names the definition file).
    void ResolveDatabaseCode();
    // Asks the database for its functions once (six codes only).
    void RefreshSupportedFunctions();
    // TRUE when every pass-through function of the tokens is supported.
    BOOL ArePassThroughFunctionsSupported(const CObList& tokens) const;
    // TRUE when every function token of the program form is supported.
    BOOL AreFunctionsSupported(const CFunctionDefinitionHolder& definition) const;
    void GetBuiltInDefinitionFilePath(CString& path) const;
    // The supported functions, each followed by ";".
    CString GetSupportedFunctionText() const;
    // TRUE for the codes whose database is asked for its functions.
    static BOOL AsksSupportedFunctions(const CString& code);

protected:
    void RemoveAllDefinitions() override;

private:
    BOOL ReadOverriddenBuiltIns(const FunctionDefinitionFile& file);
    BOOL ReadAvailableCommonFunctions(const FunctionDefinitionFile& file);
    BOOL ReadDatabaseSpecificFunctions(const FunctionDefinitionFile& file);
    // Reads arguments 1..count into masks (the definition's own mask where
    // an argument cannot be read); answers the parameter verdict: 0 when
    // one argument was read without error, else the last argument's bits.
    WORD ReadArguments(const FunctionDefinitionFile& file, const CFunctionDefinitionHolder& definition,
                       const class TypeNameTable& types, CUIntArray& masks);

    UINT m_builtInSectionId = 0;
    UINT m_commonSectionId = 0;
    UINT m_specificSectionId = 0;
    CString m_databaseName;
    CString m_databaseCode;
    CStringList m_supportedFunctions;
    CMapStringToOb m_adaptedNames;
    CMapStringToOb m_adaptedDisplayNames;
    CMapStringToOb m_commonNames;
    CMapStringToOb m_commonDisplayNames;
    CMapStringToOb m_specificNames;
    CMapStringToOb m_specificDisplayNames;
    CBuiltInFunctionDefinitionTable* m_builtIn = nullptr;  // not owned
    IFunctionTableDatabase* m_database = nullptr;          // not owned
};
