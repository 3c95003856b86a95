#include "ParameterMarkers.h"

#include "AtPromptHolder.h"
#include "PromptSqlNodes.h"

namespace {

struct MarkerState {
    BOOL markerMode = FALSE;
    BOOL numbered = FALSE;
    BOOL suppressed = FALSE;
    int counter = 0;
    std::map<CString, CString> texts;
    std::map<CString, AtPromptHolder> prompts;
    std::map<CString, CString> queryTexts;
};

MarkerState& State() {
    static MarkerState state;
    return state;
}

CString MarkerName(int number) {
    CString name;
    name.Format("P%d", number);
    return name;
}

}  // namespace

void SetParameterMarkerMode(BOOL on) {
    State().markerMode = on ? TRUE : FALSE;
    if (!on) State().numbered = FALSE;
}

BOOL IsParameterMarkerMode() { return State().markerMode; }
void EnableNumberedMarkers() { State().numbered = TRUE; }
BOOL UsesNumberedMarkers() { return State().numbered; }

void ResetParameterMarkers() {
    MarkerState& s = State();
    s.markerMode = FALSE;
    s.numbered = FALSE;
    s.counter = 0;
    s.texts.clear();
    s.prompts.clear();
    s.queryTexts.clear();
}

int GetParameterMarkerCounter() { return State().counter; }
void SetParameterMarkerCounter(int counter) { State().counter = counter; }
BOOL ParameterMarkersSuppressed() { return State().suppressed; }
void SetParameterMarkersSuppressed(BOOL suppressed) { State().suppressed = suppressed ? TRUE : FALSE; }

CExpr* CreateParameterLiteral(const CString& text, AtPrompt* prompt) {
    MarkerState& s = State();
    const int number = s.counter + 1;
    CExpr* node = GetPromptSqlNodes().MakeLiteral(PromptLiteralKind::Number, ":" + MarkerName(number));
    s.counter = number;
    const CString name = MarkerName(number);
    s.texts[name] = text;
    s.prompts[name].Set(prompt);
    return node;
}

void ReplaceMarkedPrompt(AtPrompt* oldPrompt, AtPrompt* newPrompt) {
    MarkerState& s = State();
    for (int n = 1; n <= s.counter; ++n) {
        auto it = s.prompts.find(MarkerName(n));
        if (it != s.prompts.end() && it->second.Get() == oldPrompt) it->second.Set(newPrompt);
    }
}

AtPrompt* FindMarkedPrompt(const CString& markerName) {
    auto it = State().prompts.find(markerName);
    return it != State().prompts.end() ? it->second.Get() : nullptr;
}

CString FindMarkedText(const CString& markerName) {
    auto it = State().texts.find(markerName);
    return it != State().texts.end() ? it->second : CString();
}

std::map<CString, CString>& GetMarkerQueryTexts() { return State().queryTexts; }
