// AtFont: the font property of text frames and report styles, and the form in
// which the preferences keep default fonts: the device-independent
// description of a font (face, weight, point size, style bytes) and the text
// colour. It turns into a LOGFONT for a device and has a one-line text form
// for profile files.
#pragma once

#include "CString.h"
#include "NlsInfo.h"
#include "ZelObject.h"
#include "wintypes.h"

class IFontDeviceCaps;
class MFCArchive;

class AtFont : public ZelObject {
    DECLARE_SERIAL(AtFont)
public:
    // At most this many characters of the face reach a LOGFONT.
    static constexpr int nMaxFaceLength = LF_FACESIZE - 1;

    // Empty face, point size 0, every other member 0.
    AtFont();
    AtFont(const AtFont& other);
    AtFont& operator=(const AtFont& other);
    ~AtFont() override;

    // Face, weight, the eight style bytes (italic to pitch and family),
    // colour and point size.
    void Copy(const AtFont& other);
    // Face, weight and the eight bytes from the LOGFONT, and the given point
    // size and colour. The device is not used.
    void SetFromLogFont(const IFontDeviceCaps* pDC, const LOGFONT& logFont, int nPointSize, COLORREF colour);
    // Writes the colour and the point size (each when asked for) and, with a
    // LOGFONT, fills it: the face (cut to 31 characters), weight, italic,
    // underline and strike-out as 0 or 1, the other bytes as stored, width,
    // escapement and orientation 0, and the height of the point size on the
    // device (0 without a device).
    void GetLogFont(const IFontDeviceCaps* pDC, LOGFONT* pLogFont, int* pPointSize, COLORREF* pColour) const;

    BYTE GetUnderline() const { return m_nUnderline; }
    BYTE GetItalic() const { return m_nItalic; }
    BYTE GetStrikeOut() const { return m_nStrikeOut; }
    // The weight is exactly 700.
    BOOL IsBold() const { return m_nWeight == 700; }
    void SetBold() { m_nWeight = 700; }
    void SetItalic() { m_nItalic = 1; }
    int GetPointSize() const { return m_nPointSize; }
    const CString& GetFaceName() const { return m_face; }
    COLORREF GetColor() const { return m_colour; }
    WORD GetWeight() const { return m_nWeight; }
    BYTE GetCharSet() const { return m_nCharSet; }
    BYTE GetOutPrecision() const { return m_nOutPrecision; }
    BYTE GetClipPrecision() const { return m_nClipPrecision; }
    BYTE GetQuality() const { return m_nQuality; }
    BYTE GetPitchAndFamily() const { return m_nPitchAndFamily; }

    // Equal in every member.
    BOOL IsSameFont(const AtFont& other) const;

    // Text form: "face, weight, italic, point size, underline, strike-out,
    // character set, output precision, clip precision, quality, pitch and
    // family, red, green, blue". ToText writes at most 31 characters of the
    // face. FromText reads as far as the text is well formed: a face without
    // a closing "," or of 31 characters or more changes nothing; after it,
    // every field but the last needs its closing "," and fewer than 254
    // characters, and the fields read before the first bad one keep their new
    // values.
    CString ToText() const;
    void FromText(const CString& text);

    // Face, weight (16 bits), point size (16), underline, strike-out,
    // character set, output precision, clip precision, quality, pitch and
    // family (a byte each), colour (32), italic (a byte). A report file of a
    // build before the italic byte has none: italic becomes 0.
    void Serialize(MFCArchive& ar) override;

private:
    CString m_face;
    WORD m_nWeight = 0;
    SHORT m_nPointSize = 0;
    BYTE m_nItalic = 0;
    BYTE m_nUnderline = 0;
    BYTE m_nStrikeOut = 0;
    BYTE m_nCharSet = 0;
    BYTE m_nOutPrecision = 0;
    BYTE m_nClipPrecision = 0;
    BYTE m_nQuality = 0;
    BYTE m_nPitchAndFamily = 0;
    COLORREF m_colour = 0;
};
