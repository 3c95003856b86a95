// What the text-instance tests share: the services of text frames over the
// drawing layer (a font cache of real fonts measured on the DC, plain
// default formats, a sign-on that hands out a password), text frames of a
// font and size, and a value segment whose column value a test sets.
#pragma once

#include "InstanceTestSupport.h"
#include "MeasuredTextServices.h"

#include "output/instances/InTextFrFonts.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "AtQCol.h"
#include "GdiFontCache.h"
#include "query/mediators/ReportQColMediator.h"

#include <memory>

namespace insttest {

class DrawingTextServices : public MeasuredTextServices {
public:
    DrawingTextServices() { font = MakeFont("Arial", 12); }
    static AtFont MakeFont(const char* lpszFace, int nPoints, COLORREF colour = 0) {
        AtFont made;
        made.SetFromLogFont(nullptr, gditest::Font(lpszFace, 0), nPoints, colour);
        return made;
    }
    BOOL GetCatalogValue(UINT, CString&) override { return FALSE; }
    BOOL GetLogonState(CString& user, CString& password) override {
        user = "scott";
        password = "tiger-secret";
        return TRUE;
    }
};

// A value segment of a bound column whose value text the test gives.
class FixedValueSegment : public AtTextVal {
public:
    FixedValueSegment(const ReportQColMediator& column, const char* lpszText) : AtTextVal(column), m_text(lpszText) {}
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override {
        out = m_text;
        rbEditable = FALSE;
    }

private:
    CString m_text;
};

// A frame of the size, its font and flags (a single line unless bWrap).
inline std::unique_ptr<AtTextFr> TextFrame(const SIZE& size, const char* lpszText, BOOL bWrap, const AtFont& font) {
    auto pFrame = std::make_unique<AtTextFr>(size, CString(lpszText));
    pFrame->SetSize(size);
    pFrame->SetFont(font);
    if (bWrap) {
        pFrame->SetMultiLine(TRUE);
        pFrame->SetWordWrap(TRUE);
    }
    return pFrame;
}

}  // namespace insttest
