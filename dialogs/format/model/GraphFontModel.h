// The graph font dialog without windows: the font of one chart text item
// (AtGraphText) as one of four faces, one of four styles and one of nine
// sizes, and the font its preview is drawn in. The dialog changes no chart
// data: after OK the caller gives the item the three values when the
// dialog reports a change (TakeInto).
#pragma once

#include "CString.h"
#include "LogFont.h"
#include "wintypes.h"

class AtGraphText;

namespace fmtdlg {

// The dialog's help context.
constexpr UINT kGraphFontHelpId = 266;

class GraphFontState {
public:
    static constexpr int kFaces = 4;
    static constexpr int kStyles = 4;
    static constexpr int kLargestSize = 9;

    // The defaults: face 2, style 0, size 0.
    GraphFontState() = default;
    // Each value stays when it is a valid one, else its default takes its
    // place (faces 1 to 4, styles 0, 16, 32, 48, sizes 1 to 9).
    GraphFontState(int nFace, int nStyle, int nSize);
    explicit GraphFontState(const AtGraphText& text);

    int Face() const { return m_nFace; }
    int Style() const { return m_nStyle; }
    int Size() const { return m_nSize; }
    bool IsChanged() const { return m_bChanged; }
    const CString& Text() const { return m_text; }

    // The combo entries of the face and style (0 when not found).
    int FaceEntry() const;
    int StyleEntry() const;
    // The string ids of the face entries and the style entries, in order.
    static UINT FaceTextId(int nEntry);
    static UINT StyleTextId(int nEntry);

    // A choice in the face or style combo (entries 0 to 3; any other
    // entry changes nothing).
    void ChooseFace(int nEntry);
    void ChooseStyle(int nEntry);
    // The scroll control: a line up raises the size (at most 9), a line
    // down lowers it (at least 1); either counts as a change even when the
    // size stays.
    void LineUp();
    void LineDown();

    // The preview's font: with the multibyte switch the default font with
    // the face combo's text as its face, else a fresh one on the face's
    // own name; height 2 * size + 20, the style's weight and slant, the
    // face's pitch and family.
    LOGFONT PreviewFont(bool bMultiByte, const CString& faceText) const;

    // After OK: the item takes face, style and size when something changed;
    // true when it did.
    bool TakeInto(AtGraphText& text) const;

private:
    int m_nFace = 2;
    int m_nStyle = 0;
    int m_nSize = 0;
    bool m_bChanged = false;
    CString m_text;
};

}  // namespace fmtdlg
