// Parameter markers: while a statement's SQL is generated with markers on,
// a prompt's answer is not written into the text; the prompt gives a
// numbered marker ":P1", ":P2", ... instead, recorded with the prompt, and
// the statement binds the prompt's answer to it with its type.
//
// Markers are always numbered: a marker that carries the prompt's name
// between question marks would put outside text into the statement.
//
// The state (switches, counter, maps) lives from one ResetParameterMarkers
// to the next, one generation at a time; a nested evaluation saves the
// counter and puts it back. The maps hold the prompts they name.
//
// User-interface thread only.
#pragma once

#include <map>

#include "CString.h"
#include "wintypes.h"

class AtPrompt;
class CExpr;

// On: prompts give markers. Off: also ends numbered markers.
void SetParameterMarkerMode(BOOL on);
BOOL IsParameterMarkerMode();
void EnableNumberedMarkers();
BOOL UsesNumberedMarkers();
// Both switches off, the counter at 0, the maps emptied.
void ResetParameterMarkers();
int GetParameterMarkerCounter();
void SetParameterMarkerCounter(int counter);

// SQL generation sets this while it writes a function whose arguments must
// be literal values; prompts then leave marker mode.
BOOL ParameterMarkersSuppressed();
void SetParameterMarkersSuppressed(BOOL suppressed);

// The next marker: a number literal ":P" + the next counter value, recorded
// under "P" + that number with text (the prompt's name) and the prompt.
CExpr* CreateParameterLiteral(const CString& text, AtPrompt* prompt);
// Markers 1 to the counter that name oldPrompt name newPrompt instead.
void ReplaceMarkedPrompt(AtPrompt* oldPrompt, AtPrompt* newPrompt);

// The prompt and the text recorded under a marker name ("P3"); null and
// empty when none.
AtPrompt* FindMarkedPrompt(const CString& markerName);
CString FindMarkedText(const CString& markerName);
// The third map, which the query side fills (marker name to text).
std::map<CString, CString>& GetMarkerQueryTexts();
