// The program's report styles: one style list, read from the styles profile
// at its first use, that the Styles dialog edits and the report
// objects and conditional formats find their styles in. It stands in the
// report objects' services (ReportLayoutServices) for the styles; every
// other member is answered by the services installed before it.
//
// DesktopAppWindows installs it with the windows and takes it out with
// them. User-interface thread only.
#pragma once

#include "layout/model/ReportLayoutServices.h"
#include "dialogs/format/model/StyleList.h"

#include <memory>
#include <vector>

class ApplicationStyles : public ReportLayoutServices {
public:
    // pBelow: the services that answer everything but the styles (not
    // owned; null: the product's own members).
    explicit ApplicationStyles(ReportLayoutServices* pBelow);

    // Read from the profile at the first use, after the preferences are up.
    fmtdlg::StyleList& Styles();
    // The copies of the styles the conditional formats last chose.
    const std::vector<std::unique_ptr<ZVStyle>>& ConditionStyles() const { return m_conditionStyles; }

    ZVStyle* FindStyle(const CString& name) override { return Styles().Find(name); }
    void ClearConditionStyles() override { m_conditionStyles.clear(); }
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
    fmtdlg::StyleList m_styles;
    bool m_bLoaded = false;
    std::vector<std::unique_ptr<ZVStyle>> m_conditionStyles;
};

// The program's style list: the one of the installed ApplicationStyles.
// Raises the not-built error when the windows did not install them.
fmtdlg::StyleList& ApplicationStyleList();
