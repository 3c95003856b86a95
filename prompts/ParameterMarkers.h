// Parameter markers: while a statement's SQL is generated with markers on,
// a prompt's answer is not written into the text; the prompt gives a
// numbered marker ":P1", ":P2", ... instead, recorded with the prompt in the
// generation run, and the statement binds the prompt's answer to it with its
// type. The state lives in the current generation run (SqlGenerationRun.h);
// these are the prompt layer's accessors over it.
//
// Markers are always numbered: a marker that carries the prompt's name
// between question marks would put outside text into the statement.
#pragma once

#include "CString.h"
#include "SqlGenerationRun.h"
#include "wintypes.h"

class AtPrompt;
class CExpr;

// TRUE while the current run generates with markers.
BOOL IsParameterMarkerMode();
// The current run numbers its markers (the only form markers take).
void EnableNumberedMarkers();
// How many markers the current run has written (0 outside a run).
int GetParameterMarkerCounter();

// The next marker of the current run: a number literal ":P" + the next
// number, recorded with the prompt's name and the prompt. Outside a run a
// CSqlGenerationError.
CExpr* CreateParameterLiteral(const CString& promptName, AtPrompt* prompt);

// The prompt and the prompt name recorded under a marker name ("P3") in the
// current run; null and empty when none.
AtPrompt* FindMarkedPrompt(const CString& markerName);
CString FindMarkedText(const CString& markerName);
