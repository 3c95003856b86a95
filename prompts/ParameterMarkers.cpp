/*
 * Reads and extends the marker list of the current generation run. The read accessors answer
 * FALSE, 0, null or empty when no run is current, while creating a marker requires one.
 */
#include "ParameterMarkers.h"

#include "AtPrompt.h"
#include "CExprLiteral.h"

BOOL IsParameterMarkerMode() {
    const SqlGenerationRun* run = GetCurrentSqlGenerationRun();
    return run != nullptr && run->GetParameterMarkerMode();
}

void EnableNumberedMarkers() {
    if (SqlGenerationRun* run = GetCurrentSqlGenerationRun()) run->SetNumberedMarkers(TRUE);
}

int GetParameterMarkerCounter() {
    const SqlGenerationRun* run = GetCurrentSqlGenerationRun();
    return run != nullptr ? static_cast<int>(run->GetMarkers().size()) : 0;
}

CExpr* CreateParameterLiteral(const CString& promptName, AtPrompt* prompt) {
    const CString marker = RequireSqlGenerationRun().AddMarker(promptName, prompt);
    auto* literal = new CExprNumLiteral;
    literal->SetNumValue(marker);
    return literal;
}

AtPrompt* FindMarkedPrompt(const CString& markerName) {
    const SqlGenerationRun* run = GetCurrentSqlGenerationRun();
    const SqlMarkerEntry* entry = run != nullptr ? run->FindMarker(markerName) : nullptr;
    // A marker recorded without a prompt, or with an object that is not an AtPrompt, gives null as
    // well, so null does not prove the marker name unknown; FindMarkedText still gives its
    // recorded name.
    return entry != nullptr ? dynamic_cast<AtPrompt*>(entry->pPrompt) : nullptr;
}

CString FindMarkedText(const CString& markerName) {
    const SqlGenerationRun* run = GetCurrentSqlGenerationRun();
    const SqlMarkerEntry* entry = run != nullptr ? run->FindMarker(markerName) : nullptr;
    return entry != nullptr ? entry->promptName : CString();
}
