// The query sheet's access page without windows: how the query gets its
// data (access modes 0 to 3) and which access options (0 to 7) and limits
// apply to it, edited in place in the meta-query's access settings, which
// the query builder later writes into the query.
//
// The page keeps the state of each of its controls (checked, enabled, the
// text of a number field) by control number; the window copies it onto its
// controls after every command. What the page asks of its sheet goes
// through IAccessPageSheet.
#pragma once

#include <map>
#include <string>

#include "wintypes.h"

class AccessSettings;
class MetaQuery;

namespace querydlg {

// Control numbers of the access page.
namespace AccessControl {
constexpr int Mode0 = 10497;
constexpr int Mode1 = 11336;
constexpr int Mode2 = 11337;
constexpr int Mode3 = 10498;
constexpr int Mode3Value = 10499;      // number field, at most 5 characters
constexpr int Mode3ValueLabel = 10513;
constexpr int Option0 = 10501;
constexpr int Option1 = 10505;
constexpr int Option2 = 10509;
constexpr int Option2Value = 10510;    // number field, at most 10 characters
constexpr int Option2ValueLabel = 10511;
constexpr int Option3 = 10512;
constexpr int Option4 = 10502;
constexpr int Option5 = 10503;
constexpr int Option6 = 10504;
constexpr int Option7 = 10506;
constexpr int Option7Value = 10507;    // number field, at most 5 characters
constexpr int Option7ValueLabel = 10508;
}  // namespace AccessControl

// The sheet as the page needs it when the user leaves it with another
// access mode: the sheet moves a crosstab's calculation placement, and
// rebuilds its page set (the "Query Conversion" request, code 3).
class IAccessPageSheet {
public:
    virtual ~IAccessPageSheet() = default;
    virtual void OnAccessModeChanged() = 0;
    virtual void PostQueryConversion(int nCode) = 0;
};

struct AccessControlState {
    bool bEnabled = true;
    bool bChecked = false;
    std::string text;  // number fields only
};

class AccessPageModel {
public:
    // The meta-query and the sheet stay the caller's. bCatalogOpen: whether
    // a catalog is open (access mode 3 needs one).
    AccessPageModel(MetaQuery& metaQuery, IAccessPageSheet& sheet, bool bCatalogOpen);

    // Page start (the fields' one-time enables) and activation: every
    // control from the settings.
    void OnInitDialog();
    void OnSetActive() { Refresh(0); }
    // Leaving the page: when the access mode differs from the one the page
    // last saw, tells the sheet and asks it to rebuild its pages.
    void OnKillActive();

    // The commands of the page's controls: a radio button picks its access
    // mode, a check box switches its option. Each marks the meta-query
    // modified, even when nothing changed.
    void OnCommand(int nControl);
    // A number field losing the focus with the text typed into it.
    void OnKillFocus(int nControl, const std::string& text);

    const AccessControlState& Control(int nControl) const;
    static constexpr int kMode3Chars = 5;
    static constexpr int kOption2Chars = 10;
    static constexpr int kOption7Chars = 5;

private:
    void SetMode(int nMode);
    void ToggleOption(int nOption);
    // Brings the parts of the page that the control shows in line with the
    // settings; 0 for every control.
    void Refresh(int nControl);
    bool IsAllowed(int nOption) const;
    bool IsOn(int nOption) const;
    void Switch(int nOption, bool bOn);
    AccessControlState& State(int nControl) { return m_controls[nControl]; }

    MetaQuery& m_metaQuery;
    AccessSettings& m_settings;
    IAccessPageSheet& m_sheet;
    bool m_bCatalogOpen;
    // The access mode the page saw when it was made or last left.
    LONG m_nRememberedMode;
    std::map<int, AccessControlState> m_controls;
};

}  // namespace querydlg
