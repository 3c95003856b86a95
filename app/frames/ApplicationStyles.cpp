/*
 * Keeps the styles and passes the questions about default borders and patterns to Below(), which
 * is the service given at construction or, when that was null, the plain m_product member.
 * ApplicationStyleList reaches the same list through the installed service, so callers need no
 * reference to the object.
 */
#include "ApplicationStyles.h"

#include "NotBuilt.h"
#include "ZelService.h"

ApplicationStyles::ApplicationStyles(ReportLayoutServices* pBelow) : m_pBelow(pBelow) {}

fmtdlg::StyleList& ApplicationStyles::Styles() {
    // The flag is set after the load, so a load that throws is tried again at the next call.
    if (!m_bLoaded) {
        m_styles.LoadFromProfile();
        m_bLoaded = true;
    }
    return m_styles;
}

void ApplicationStyles::AddConditionStyle(const ZVStyle& style) {
    // Each copy has its own allocation, so its address holds while the vector grows, until
    // ClearConditionStyles.
    m_conditionStyles.push_back(std::make_unique<ZVStyle>(style));
}

const AtBorder& ApplicationStyles::GetDefaultObjectBorder() { return Below().GetDefaultObjectBorder(); }
const AtPattrn& ApplicationStyles::GetDefaultObjectPattern() { return Below().GetDefaultObjectPattern(); }
const AtBorder& ApplicationStyles::GetDefaultRectangleBorder() { return Below().GetDefaultRectangleBorder(); }
const AtPattrn& ApplicationStyles::GetDefaultRectanglePattern() { return Below().GetDefaultRectanglePattern(); }
const AtBorder& ApplicationStyles::GetDefaultFormBorder() { return Below().GetDefaultFormBorder(); }
const AtPattrn& ApplicationStyles::GetDefaultFormPattern() { return Below().GetDefaultFormPattern(); }
const AtBorder& ApplicationStyles::GetDefaultPictureBorder() { return Below().GetDefaultPictureBorder(); }
const AtBorder& ApplicationStyles::GetDefaultOleObjectBorder() { return Below().GetDefaultOleObjectBorder(); }
const AtBorder& ApplicationStyles::GetDefaultListBorder() { return Below().GetDefaultListBorder(); }
const AtPattrn& ApplicationStyles::GetDefaultListPattern() { return Below().GetDefaultListPattern(); }

fmtdlg::StyleList& ApplicationStyleList() {
    // The cast gives null both when no service is installed and when another kind of service is.
    auto* pStyles = dynamic_cast<ApplicationStyles*>(ZelService<ReportLayoutServices>::Find());
    if (pStyles == nullptr) ZEL_NOT_BUILT();
    return pStyles->Styles();
}
