/*
 * Answers what text frames ask of their surroundings: default formats come from the preferences,
 * while text heights and page positions come from the instance layer. Page totals are read from
 * the report frame at the root of the tree. Callers reach the services through
 * GetTextFrameServices, which gives the installed object or, without one, a shared headless one.
 */
#include "layout/model/TextFrameServices.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/PageInstanceLayout.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/props/DefaultObjectFormats.h"

#include "CString.h"
#include "NotBuilt.h"
#include "ZelService.h"

// The preferences' default formats of new text and title frames.
const AtFont& TextFrameServices::GetDefaultReportFont() { return PrefGetDefaultFont(); }
const AtBorder& TextFrameServices::GetDefaultTextBorder() { return PrefGetDefaultBorder(DefaultBorderKind::TextFrame); }
const AtPattrn& TextFrameServices::GetDefaultTextPattern() { return PrefGetDefaultPattern(DefaultPatternKind::TextFrame); }
const AtBorder& TextFrameServices::GetDefaultTitleBorder() { return PrefGetDefaultBorder(DefaultBorderKind::TitleFrame); }
const AtPattrn& TextFrameServices::GetDefaultTitlePattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::TitleFrame);
}
const IFontDeviceCaps* TextFrameServices::GetFontDeviceCaps(CDC*) { ZEL_NOT_BUILT(); }
TextFontMetrics TextFrameServices::FindOrAddFont(CDC*, const LOGFONT&) { ZEL_NOT_BUILT(); }
// A passing instance of the frame showing the text, grown to its height.
int TextFrameServices::MeasureTextHeight(CDC* pDC, AtTextFr& frame, const CString& text) {
    return MeasureTextInstance(pDC, frame, 0, FALSE, TRUE, &text).cy;
}
// Headless, no catalog is open and nobody is signed on.
BOOL TextFrameServices::GetCatalogValue(UINT, CString&) { return FALSE; }
BOOL TextFrameServices::GetLogonState(CString&, CString&) { return FALSE; }
// The pages are the instance layer's.
BOOL TextFrameServices::FindPage(InRepObj* pInstance, int& nDown, int& nAcross) {
    // The layer fills WORD variables, so the results pass through locals; the caller's numbers are
    // left untouched when the page is not found.
    WORD wDown = 0;
    WORD wAcross = 0;
    if (!ZelService<IPageInstanceLayout>::Get().FindPage(pInstance, wDown, wAcross)) return FALSE;
    nDown = wDown;
    nAcross = wAcross;
    return TRUE;
}
// The total the report frame keeps (0 while not counted).
DWORD TextFrameServices::GetPageTotal(AtTextFr& frame) {
    auto* pReport = dynamic_cast<AtRepFr*>(frame.GetReportFrame());
    if (pReport == nullptr) ZEL_NOT_BUILT();
    return pReport->GetPageTotal();
}
CString TextFrameServices::GetReportPath(AtTextFr&) { ZEL_NOT_BUILT(); }
CString TextFrameServices::GetReportCatalogName(AtTextFr&) { ZEL_NOT_BUILT(); }
void TextFrameServices::GetDataTime(AtTextFr&, LONG&, LONG&) { ZEL_NOT_BUILT(); }
CString TextFrameServices::GetFilterText(AtTextFr&, UINT) { ZEL_NOT_BUILT(); }

namespace {

// Null means that nothing is installed. The pointer does not own its object, so whoever installs
// services must keep them alive until they are replaced.
TextFrameServices* g_pInstalled = nullptr;

}  // namespace

TextFrameServices* GetTextFrameServices() {
    // Built on the first call and kept until the program ends.
    static TextFrameServices headless;
    return g_pInstalled != nullptr ? g_pInstalled : &headless;
}

// The previous pointer is handed back so that a caller can restore it later. It is null if the
// headless services were in use, and passing null brings them back.
TextFrameServices* SetTextFrameServices(TextFrameServices* pServices) {
    TextFrameServices* pPrevious = g_pInstalled;
    g_pInstalled = pServices;
    return pPrevious;
}
