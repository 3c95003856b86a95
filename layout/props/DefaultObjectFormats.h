// The preferences' default formats of new report objects: the default font
// of text frames and the default border and pattern of each kind of object.
// The preferences store keeps them as object texts (section
// IDS_SECTION_DEFAULT_OBJECT_FORMATS of the programs INI file, with the
// pending marks and the OK and Cancel cycle of every preference); these
// accessors hand them out parsed, and the setters write an object's text.
//
// A getter's reference stays valid until the preference changes. User-
// interface thread only.
#pragma once

#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "wintypes.h"

enum class DefaultBorderKind { FormFrame, Object, ListFrame, TextFrame, OleObject, Graph, Picture, Rectangle, TitleFrame };
enum class DefaultPatternKind { FormFrame, Object, ListFrame, TextFrame, Rectangle, TitleFrame };

// The preference ids behind each default, and the kind behind an id
// (false for an id that holds no default border or pattern).
UINT DefaultBorderPreference(DefaultBorderKind kind);
UINT DefaultPatternPreference(DefaultPatternKind kind);
bool DefaultBorderKindOf(UINT nPreference, DefaultBorderKind& rKind);
bool DefaultPatternKindOf(UINT nPreference, DefaultPatternKind& rKind);

const AtFont& PrefGetDefaultFont();
const AtBorder& PrefGetDefaultBorder(DefaultBorderKind kind);
const AtPattrn& PrefGetDefaultPattern(DefaultPatternKind kind);
// Copy the object into the preference (a null object changes nothing).
void PrefSetDefaultFont(const AtFont* pFont, BOOL bWriteNow);
void PrefSetDefaultBorder(DefaultBorderKind kind, const AtBorder* pBorder, BOOL bWriteNow);
void PrefSetDefaultPattern(DefaultPatternKind kind, const AtPattrn* pPattern, BOOL bWriteNow);
