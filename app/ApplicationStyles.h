// The program's report styles: one style list, read from the styles profile
// at its first use, that the Styles dialog edits and the report objects and
// conditional formats find their styles in, and the copies of the styles the
// conditional formats last chose, which every saved report carries so that
// the report shows the same wherever it is opened. It stands in the report
// objects' services (ReportLayoutServices) for the styles; every other
// member is answered by the services installed before it.
//
// InstallApplicationServices installs it in every run of the product, with
// or without windows: a report formatted in a batch or automation run finds
// its styles as the desktop does. The report documents write the condition
// styles with each report and offer the styles a report carries to the list
// (OfferStyle). User-interface thread only.
#pragma once

#include "CollLists.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/StyleList.h"

class ApplicationStyles : public ReportLayoutServices {
public:
    // pBelow: the services that answer everything but the styles (not
    // owned; null: the product's own members).
    explicit ApplicationStyles(ReportLayoutServices* pBelow);
    ~ApplicationStyles() override;

    // Read from the profile at the first use, after the preferences are up.
    StyleList& Styles();
    // The copies of the styles the conditional formats last chose, as the
    // report file's style list (ZVStyle objects, owned here).
    const CObList& ConditionStyles() const { return m_conditionStyles; }

    // A style a report carries: a copy joins the list and the profile unless
    // the list holds that name already (in any letter case: the profile
    // finds its sections regardless of case, so two such styles would share
    // one). TRUE when it was added.
    BOOL OfferStyle(const ZVStyle& style);

    ZVStyle* FindStyle(const CString& name) override { return Styles().Find(name); }
    void ClearConditionStyles() override;
    void AddConditionStyle(const ZVStyle& style) override;

    const AtBorder& GetDefaultObjectBorder() override;
    const AtPattrn& GetDefaultObjectPattern() override;
    const AtBorder& GetDefaultRectangleBorder() override;
    const AtPattrn& GetDefaultRectanglePattern() override;
    const AtBorder& GetDefaultFormBorder() override;
    const AtPattrn& GetDefaultFormPattern() override;
    const AtBorder& GetDefaultPictureBorder() override;
    const AtBorder& GetDefaultOleObjectBorder() override;
    const AtBorder& GetDefaultListBorder() override;
    const AtPattrn& GetDefaultListPattern() override;

private:
    ReportLayoutServices& Below() { return m_pBelow != nullptr ? *m_pBelow : m_product; }

    ReportLayoutServices* m_pBelow;
    ReportLayoutServices m_product;
    StyleList m_styles;
    bool m_bLoaded = false;
    CObList m_conditionStyles;
};

// The installed program styles; null when the installed report objects'
// services are not the program's (a test's fake).
ApplicationStyles* FindApplicationStyles();

// Installs the program's styles over the report objects' services installed
// now, unless they are installed already. Idempotent.
void InstallApplicationStyles();

// The program's style list: the one of the installed ApplicationStyles.
// Raises the not-built error when they are not installed.
StyleList& ApplicationStyleList();
