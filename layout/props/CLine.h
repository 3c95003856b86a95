// CLine: one line of a report object's border or a list's grid: its style,
// width (logical units of the report), colour and whether it is drawn
// double. The style decides width and double; the drawing of lines belongs
// to the drawing layer.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;
class PropertyTextCursor;

// Line styles.
enum : int {
    LINE_STYLE_NONE = 0,
    LINE_STYLE_SOLID_FIRST = 1,   // 1 to 5: solid, from thin to thick
    LINE_STYLE_SOLID_LAST = 5,
    LINE_STYLE_DOUBLE_FIRST = 6,  // 6 to 8: double
    LINE_STYLE_DOUBLE_LAST = 8,
    LINE_STYLE_DOTTED = 9,
    LINE_STYLE_DASHED = 10,
    LINE_STYLE_MIXED = 11,        // the selected objects have different lines
    LINE_STYLE_COUNT = 12,
};

class CLine : public ZelObject {
    DECLARE_SERIAL(CLine)
public:
    // Style 0, colour 0.
    CLine();
    CLine(const CLine& other);
    CLine& operator=(const CLine& other);
    ~CLine() override;

    // Sets the style and, from it, the width and the double flag; a style
    // outside 0 to 11 changes nothing.
    void SetStyle(int nStyle);
    void SetStyleAndColour(int nStyle, COLORREF colour);
    void Copy(const CLine& other);

    int GetStyle() const { return m_nStyle; }
    COLORREF GetColour() const { return m_colour; }
    int GetWidth() const { return m_nWidth; }
    BOOL IsDouble() const { return m_bDouble; }

    // Same style and same colour.
    BOOL IsSameLine(const CLine& other) const;
    // When the two differ, this one becomes the mixed style with colour 0.
    void MergeWith(const CLine& other);

    // Text form "style,r,g,b". FromText reads four numbers (style 0 to 10:
    // the mixed style never comes back; colour bytes 0 to 255) and changes
    // the line only when all four are good; TRUE then, with the cursor after
    // them.
    BOOL FromText(PropertyTextCursor& cursor);
    CString ToText() const;

    // Style (16 bits), width (16), colour (32), double (16); the 16-bit
    // values are sign-extended when read.
    void Serialize(MFCArchive& ar) override;

private:
    int m_nStyle = LINE_STYLE_NONE;
    int m_nWidth = 0;
    COLORREF m_colour = 0;
    BOOL m_bDouble = FALSE;
};

// "r,g,b" of a colour (its bytes from the low one).
CString ColourToText(COLORREF colour);
