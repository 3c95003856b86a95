#include "layout/props/DefaultObjectFormats.h"

#include "PrefStore.h"
#include "ZelTextIds.h"

#include <map>

namespace {

// A parsed object per preference, parsed again whenever the preference's
// text changed (a load, a setter, the dialog's Cancel).
template <class T>
struct ParsedDefault {
    CString text;
    bool parsed = false;
    T object;
};

template <class T>
const T& Parsed(std::map<UINT, ParsedDefault<T>>& cache, UINT nId) {
    const CString text = PrefCreate().GetText(nId);
    ParsedDefault<T>& entry = cache[nId];
    if (!entry.parsed || entry.text != text) {
        T object;
        object.FromText(text);
        entry.object = object;
        entry.text = text;
        entry.parsed = true;
    }
    return entry.object;
}

// The parsed defaults live as long as the store does.
std::map<UINT, ParsedDefault<AtFont>>& Fonts() {
    static std::map<UINT, ParsedDefault<AtFont>> cache;
    return cache;
}
std::map<UINT, ParsedDefault<AtBorder>>& Borders() {
    static std::map<UINT, ParsedDefault<AtBorder>> cache;
    return cache;
}
std::map<UINT, ParsedDefault<AtPattrn>>& Patterns() {
    static std::map<UINT, ParsedDefault<AtPattrn>> cache;
    return cache;
}

}  // namespace

UINT DefaultBorderPreference(DefaultBorderKind kind) {
    switch (kind) {
        case DefaultBorderKind::FormFrame: return IDS_PREF_FORM_FRAME_BORDER;
        case DefaultBorderKind::Object: return IDS_PREF_OBJECT_BORDER;
        case DefaultBorderKind::ListFrame: return IDS_PREF_LIST_FRAME_BORDER;
        case DefaultBorderKind::TextFrame: return IDS_STYLE_KEY_BORDER;
        case DefaultBorderKind::OleObject: return IDS_PREF_OLE_OBJECT_BORDER;
        case DefaultBorderKind::Graph: return IDS_PREF_GRAPH_BORDER;
        case DefaultBorderKind::Picture: return IDS_PREF_PICTURE_BORDER;
        case DefaultBorderKind::Rectangle: return IDS_PREF_RECTANGLE_BORDER;
        case DefaultBorderKind::TitleFrame: return IDS_PREF_TITLE_FRAME_BORDER;
    }
    return IDS_PREF_OBJECT_BORDER;
}

UINT DefaultPatternPreference(DefaultPatternKind kind) {
    switch (kind) {
        case DefaultPatternKind::FormFrame: return IDS_PREF_FORM_FRAME_PATTERN;
        case DefaultPatternKind::Object: return IDS_PREF_OBJECT_PATTERN;
        case DefaultPatternKind::ListFrame: return IDS_PREF_LIST_FRAME_PATTERN;
        case DefaultPatternKind::TextFrame: return IDS_STYLE_KEY_PATTERN;
        case DefaultPatternKind::Rectangle: return IDS_PREF_RECTANGLE_PATTERN;
        case DefaultPatternKind::TitleFrame: return IDS_PREF_TITLE_FRAME_PATTERN;
    }
    return IDS_PREF_OBJECT_PATTERN;
}

bool DefaultBorderKindOf(UINT nPreference, DefaultBorderKind& rKind) {
    for (DefaultBorderKind kind :
         {DefaultBorderKind::FormFrame, DefaultBorderKind::Object, DefaultBorderKind::ListFrame,
          DefaultBorderKind::TextFrame, DefaultBorderKind::OleObject, DefaultBorderKind::Graph,
          DefaultBorderKind::Picture, DefaultBorderKind::Rectangle, DefaultBorderKind::TitleFrame})
        if (DefaultBorderPreference(kind) == nPreference) {
            rKind = kind;
            return true;
        }
    return false;
}

bool DefaultPatternKindOf(UINT nPreference, DefaultPatternKind& rKind) {
    for (DefaultPatternKind kind : {DefaultPatternKind::FormFrame, DefaultPatternKind::Object,
                                    DefaultPatternKind::ListFrame, DefaultPatternKind::TextFrame,
                                    DefaultPatternKind::Rectangle, DefaultPatternKind::TitleFrame})
        if (DefaultPatternPreference(kind) == nPreference) {
            rKind = kind;
            return true;
        }
    return false;
}

const AtFont& PrefGetDefaultFont() { return Parsed(Fonts(), IDS_STYLE_KEY_FONT); }

const AtBorder& PrefGetDefaultBorder(DefaultBorderKind kind) {
    return Parsed(Borders(), DefaultBorderPreference(kind));
}

const AtPattrn& PrefGetDefaultPattern(DefaultPatternKind kind) {
    return Parsed(Patterns(), DefaultPatternPreference(kind));
}

void PrefSetDefaultFont(const AtFont* pFont, BOOL bWriteNow) {
    if (pFont != nullptr) PrefCreate().SetText(IDS_STYLE_KEY_FONT, pFont->ToText(), bWriteNow);
}

void PrefSetDefaultBorder(DefaultBorderKind kind, const AtBorder* pBorder, BOOL bWriteNow) {
    if (pBorder != nullptr) PrefCreate().SetText(DefaultBorderPreference(kind), pBorder->ToText(), bWriteNow);
}

void PrefSetDefaultPattern(DefaultPatternKind kind, const AtPattrn* pPattern, BOOL bWriteNow) {
    if (pPattern != nullptr) PrefCreate().SetText(DefaultPatternPreference(kind), pPattern->ToText(), bWriteNow);
}
