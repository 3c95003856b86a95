// A batch description: one report request described for a batch runner
// that runs it elsewhere without the user interface - the report file, the
// logon (user, password, user class, connection), the governor limits, the
// SQL text and the prompt answers of the report's query - and, filled in by
// the runner, where and when the result was stored. Clients read and write
// its properties and take its stream form as a file.
//
// Passwords travel in their stored (scrambled) form; the properties take
// and give that form as it is.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutoObject.h"
#include "CString.h"

// One prompt answer: a single value text (kind 0) or a list of values
// (kind 1), with a use value per value when the prompt keeps them apart.
class CBatchedPromptValue {
public:
    enum Kind { SingleValue = 0, ValueList = 1 };
    explicit CBatchedPromptValue(int nKind = SingleValue) : m_nKind(nKind) {}

    int GetKind() const { return m_nKind; }
    const CString& GetValueText() const { return m_valueText; }
    void SetValueText(const CString& text) { m_valueText = text; }
    const std::vector<CString>& GetValues() const { return m_values; }
    void AddValues(const std::vector<CString>& values) { m_values.insert(m_values.end(), values.begin(), values.end()); }
    const std::vector<CString>& GetUseValues() const { return m_useValues; }
    void AddUseValue(const CString& value) { m_useValues.push_back(value); }
    BOOL HasUseValues() const { return m_bHasUseValues; }
    void SetHasUseValues(BOOL b) { m_bHasUseValues = b; }
    long GetPromptType() const { return m_nPromptType; }
    void SetPromptType(long n) { m_nPromptType = n; }

private:
    friend class CBatchStream;
    int m_nKind;
    CString m_name;
    CString m_valueText;
    std::vector<CString> m_values;
    std::vector<CString> m_useValues;
    long m_nPromptType = 0;
    BOOL m_bHasUseValues = FALSE;
};

class CBatchDescription : public CBaseAutoObject {
public:
    // The prompt-answer record version this build writes.
    static constexpr WORD kPromptRecordVersion = 3;
    // The largest chunk GetTavrinSQL hands out.
    static constexpr int kSqlChunk = 32000;
    // Results of Load.
    enum LoadResult { Loaded = 0, Damaged = 1, NotSupported = 2 };

    CBatchDescription();
    static const DispatchMap& ClassDispatchMap();

    // The stream form (little-endian integers, strings in the archive
    // form); Load answers Damaged for a stream that ends early or holds
    // counts or lengths beyond its size, and then keeps nothing it read.
    std::string Save() const;
    LoadResult Load(const std::string& stream);

    void SetFileName(const CString& path) { m_fileName = path; }
    const CString& GetFileName() const { return m_fileName; }
    void SetSqlText(const CString& sql) { m_sql = sql; }
    void SetRestrictionFlags(DWORD dwFlags) { m_dwRestrictions = dwFlags; }
    DWORD GetRestrictionFlags() const { return m_dwRestrictions; }
    // The answers are owned by the description.
    void SetPromptAnswer(const CString& name, std::unique_ptr<CBatchedPromptValue> pAnswer);
    const CBatchedPromptValue* GetPromptAnswer(const CString& name) const;
    const std::vector<CString>& GetErrors() const { return m_errors; }
    // What the application knows of the logon: the catalog and the user
    // class. Passwords are never put into a description.
    void SetCatalogPath(const CString& path) { m_catalogPath = path; }
    const CString& GetCatalogPath() const { return m_catalogPath; }
    void SetUserProfile(const CString& name) { m_userProfile = name; }
    const CString& GetUserProfile() const { return m_userProfile; }
    const CString& GetSqlText() const { return m_sql; }
    const std::map<std::string, std::unique_ptr<CBatchedPromptValue>>& GetPromptAnswers() const { return m_answers; }
    // The logon a client or the runner put in (passwords as they were put).
    const CString& GetUserProfilePassword() const { return m_userProfilePassword; }
    const CString& GetDatabaseUserId() const { return m_dbUserId; }
    const CString& GetDatabasePassword() const { return m_dbPassword; }
    const CString& GetConnectString() const { return m_connectString; }
    const CString& GetDatabaseLogicalName() const { return m_dbLogicalName; }
    const CString& GetDatabaseCode() const { return m_dbCode; }
    // Where the runner stored the result, and the limits it ran into.
    const CString& GetResultTable() const { return m_resultTable; }
    const CString& GetOverflowMapping() const { return m_overflowMapping; }
    short GetResultTableCount() const { return m_nResultTables; }
    const CString& GetResultLogicalName() const { return m_resultLogical; }
    const CString& GetResultPhysicalName() const { return m_resultPhysical; }
    const CString& GetResultDatabaseType() const { return m_resultDbType; }
    const CString& GetResultUserId() const { return m_resultUserId; }
    const CString& GetResultPassword() const { return m_resultPassword; }
    BOOL WasRowLimitExceeded() const { return m_nRowLimitExceeded != 0; }
    BOOL WasTextBlobLimitExceeded() const { return m_nTextBlobLimitExceeded != 0; }
    BOOL WasExecutionLimitExceeded() const { return m_nExecutionLimitExceeded != 0; }

protected:
    ~CBatchDescription() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    friend class CBatchStream;

    void AddErrorString(DispatchCall& call);
    void GetRepresentation(DispatchCall& call);
    void GetTavrinSQL(DispatchCall& call);
    void GetRemoteExecutable(DispatchCall& call);
    void PutRemoteExecutable(DispatchCall& call);
    template <CString CBatchDescription::*Field>
    void GetText(DispatchCall& call);
    template <CString CBatchDescription::*Field>
    void PutText(DispatchCall& call);
    template <short CBatchDescription::*Field>
    void GetShort(DispatchCall& call);
    template <short CBatchDescription::*Field>
    void PutShort(DispatchCall& call);
    template <long CBatchDescription::*Field>
    void GetLong(DispatchCall& call);
    template <long CBatchDescription::*Field>
    void PutLong(DispatchCall& call);
    template <long CBatchDescription::*Field>
    void GetFlag(DispatchCall& call);
    template <long CBatchDescription::*Field>
    void PutFlag(DispatchCall& call);
    void GetResultTimeStamp(DispatchCall& call);
    void PutResultTimeStamp(DispatchCall& call);

    DWORD m_dwSqlPosition = 0;
    CString m_fileName;
    DWORD m_dwRestrictions = 0;
    std::map<std::string, std::unique_ptr<CBatchedPromptValue>> m_answers;
    CString m_sql;
    CString m_resultTable;
    CString m_overflowMapping;
    std::vector<CString> m_errors;
    short m_nResultTables = 0;
    double m_resultTimeStamp = 0;
    CString m_resultLogical, m_resultPhysical, m_resultDbType, m_resultUserId, m_resultPassword;
    short m_nTransactionType = 0;
    short m_nIsolationLevel = 1;
    CString m_dbUserId, m_dbPassword, m_connectString, m_dbLogicalName, m_dbCode;
    CString m_userProfile, m_userProfilePassword;
    long m_nRowLimit = 0, m_nTextBlobLimit = 0, m_nExecutionLimit = 0;
    long m_nRowLimitExceeded = 0, m_nExecutionLimitExceeded = 0, m_nTextBlobLimitExceeded = 0;
    CString m_catalogPath;
};
