/*
 * Keeps one style list for the whole run and the copies of the condition styles, and passes every
 * default border and pattern on to the services below. Finding and offering styles both go through
 * Styles(), which loads the profile on its first call. InstallApplicationStyles puts a single
 * static object in front of the services installed at that moment, and the finders recognise it by
 * its type.
 */
#include "ApplicationStyles.h"

#include "NotBuilt.h"
#include "ZelService.h"

#include <memory>

ApplicationStyles::ApplicationStyles(ReportLayoutServices* pBelow) : m_pBelow(pBelow) {}

ApplicationStyles::~ApplicationStyles() { ClearConditionStyles(); }

StyleList& ApplicationStyles::Styles() {
    if (!m_bLoaded) {
        m_styles.LoadFromProfile();
        m_bLoaded = true;
    }
    return m_styles;
}

BOOL ApplicationStyles::OfferStyle(const ZVStyle& style) {
    StyleList& styles = Styles();
    if (style.GetName().IsEmpty() || styles.IsNameTaken(style.GetName(), nullptr)) return FALSE;
    ZVStyle* pAdded = styles.Append(std::make_unique<ZVStyle>(style));
    // A profile that cannot hold the name keeps the style for this run only.
    StyleList::WriteToProfile(*pAdded, nullptr);
    return TRUE;
}

void ApplicationStyles::ClearConditionStyles() {
    // The list holds plain pointers and deletes no objects itself. GetNext moves pos on before the
    // object goes, and RemoveAll then drops the dead pointers.
    for (POSITION pos = m_conditionStyles.GetHeadPosition(); pos != nullptr;) delete m_conditionStyles.GetNext(pos);
    m_conditionStyles.RemoveAll();
}

void ApplicationStyles::AddConditionStyle(const ZVStyle& style) { m_conditionStyles.AddTail(new ZVStyle(style)); }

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

ApplicationStyles* FindApplicationStyles() {
    // Null both when nothing is installed and when the installed services are of another class.
    return dynamic_cast<ApplicationStyles*>(ZelService<ReportLayoutServices>::Find());
}

void InstallApplicationStyles() {
    if (FindApplicationStyles() != nullptr) return;
    // One list for the whole run, over the services installed before it.
    static ApplicationStyles s_styles(ZelService<ReportLayoutServices>::Find());
    // Find ran before this line, when the static object was built. The other order would make the
    // object its own lower service, and each default would call itself without end.
    ZelService<ReportLayoutServices>::Install(&s_styles);
}

StyleList& ApplicationStyleList() {
    ApplicationStyles* pStyles = FindApplicationStyles();
    if (pStyles == nullptr) ZEL_NOT_BUILT();
    return pStyles->Styles();
}
