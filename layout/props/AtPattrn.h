// AtPattrn: the background fill of a report object: a style, a foreground
// and a background colour. Drawing a pattern belongs to the drawing layer.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;
class ReportObjectVisitor;

// Pattern styles.
enum : int {
    PATTERN_STYLE_NONE = 0,
    PATTERN_STYLE_FOREGROUND = 1,    // solid in the foreground colour
    PATTERN_STYLE_BACKGROUND = 2,    // solid in the background colour
    PATTERN_STYLE_BITMAP_FIRST = 3,  // 3 to 12: two-colour bitmap patterns
    PATTERN_STYLE_BITMAP_LAST = 12,
    PATTERN_STYLE_MIXED = 13,        // the selected objects have different patterns
};

class AtPattrn : public ZelObject {
    DECLARE_SERIAL(AtPattrn)
public:
    // Style 0, foreground black (0), background white (0xFFFFFF).
    AtPattrn();
    AtPattrn(const AtPattrn& other);
    AtPattrn& operator=(const AtPattrn& other);
    ~AtPattrn() override;

    // The visitor's pattern operation with this pattern, and its answer.
    virtual BOOL Accept(ReportObjectVisitor& visitor);

    void Set(int nStyle, COLORREF foreground, COLORREF background);
    int GetStyle() const { return m_nStyle; }
    COLORREF GetForeground() const { return m_foreground; }
    COLORREF GetBackground() const { return m_background; }
    void Copy(const AtPattrn& other);
    // Style, foreground and background all the same.
    BOOL IsSamePattern(const AtPattrn& other) const;
    // When style, foreground or background differ, the style becomes mixed.
    void MergeWith(const AtPattrn& other);

    // Text form "style,r,g,b,r,g,b", the foreground first. FromText reads
    // seven numbers (style 0 to 12, colour bytes 0 to 255); on any bad or
    // missing field nothing changes and the answer is FALSE.
    BOOL FromText(const CString& text);
    CString ToText() const;

    // Style (16 bits), foreground (32), background (32); the style is
    // sign-extended when read.
    void Serialize(MFCArchive& ar) override;

private:
    int m_nStyle = PATTERN_STYLE_NONE;
    COLORREF m_foreground = 0;
    COLORREF m_background = 0xFFFFFF;
};
