// libFuzzer target for typed-in SQL: any byte string is the statement of a
// typed-in SQL query with prompts of its own ("City", "Why?" and an
// answered "Year"), split at its "?name?" prompt references, and its
// statement is generated on the sample catalog's database as the query's
// SQL shows it and as it is prepared (it is never run). Every text gives a
// statement or a refusal; nothing crashes, leaks or over-reads; an answer
// shows only as a quoted literal, and the prepared statement holds none
// (it is bound). The seed corpus is fuzz/seeds/typed_sql_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AtExprToken.h"
#include "AtPromptHolder.h"
#include "AtTypeInPrompt.h"
#include "AtTypeInQuery.h"
#include "CollLists.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "SampleReportFuzzSetting.h"
#include "SqlGenerationRun.h"

namespace {

// An answer that no input holds (inputs that do are passed over), with a
// quote and a semicolon in it: where its text shows in a statement, it can
// only have come from the answer.
constexpr const char* kAnswer = "Zq'An;swer";
constexpr const char* kAnswerTail = "An;swer";

// The statement as the query's SQL shows it (answers as literals) or, with
// bMarkers, as it is prepared (answers as numbered parameter markers).
bool Statement(AtQuery& query, bool bMarkers, CString& text) {
    SqlGenerationRun run;
    if (bMarkers) {
        run.SetParameterMarkerMode(TRUE);
        run.SetNumberedMarkers(TRUE);
    }
    SqlGenerationScope scope(run);
    CObList errors;
    const BOOL bDone = query.GenerateSql(text, &errors);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
    return bDone != FALSE;
}

void AddPrompt(AtQuery& query, const char* lpszName, int nType, const char* lpszValue) {
    AtPromptHolder holder(new AtTypeInPrompt);
    holder->SetName(lpszName);
    holder->SetDataType(nType);
    if (lpszValue != nullptr) holder->SetValueText(lpszValue);
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    manager.AddPrompt(holder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)FuzzSampleSetting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos || text.find("Zq") != std::string::npos ||
        text.find(kAnswerTail) != std::string::npos)
        return 0;
    AtTypeInQuery query;
    AddPrompt(query, "City", 3, nullptr);
    AddPrompt(query, "Why?", 3, nullptr);
    AddPrompt(query, "Year", 3, kAnswer);
    query.SetSqlText(text.c_str(), TRUE);
    for (const AtExprToken* pToken : query.GetSqlTokens())
        if (pToken == nullptr) std::abort();
    CString shown;
    // The answer shows only as a literal, its quote doubled.
    if (Statement(query, false, shown) && std::string(shown.GetString()).find("Zq'An") != std::string::npos)
        std::abort();
    CString prepared;
    // The prepared statement holds no answer: it is bound to its marker.
    if (Statement(query, true, prepared) && std::string(prepared.GetString()).find(kAnswerTail) != std::string::npos)
        std::abort();
    return 0;
}
