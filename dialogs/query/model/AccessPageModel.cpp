/*
 * Turns the access page's commands and field entries into changes of the meta-query's access
 * settings, and derives what the controls show from those settings. OnCommand and OnKillFocus
 * first mark the meta-query modified, then write the settings, then call Refresh for the parts
 * concerned. Refresh fills m_controls, which Control hands out; the control states are never read
 * back to decide anything, so the settings stay the one source. OnInitDialog comes first, since it
 * also sets enables that Refresh leaves alone. OnKillActive compares the mode with the remembered
 * one and informs the sheet.
 */
#include "AccessPageModel.h"

#include <charconv>
#include <cstdint>

#include "MetaQuery.h"
#include "MetaQueryParts.h"

namespace querydlg {

namespace AC = AccessControl;

namespace {

// The number a field holds: 0 for an empty text or one that is no number.
LONG FieldNumber(const std::string& text) {
    // Leading blanks are skipped by hand because from_chars accepts none. Reading stops at the
    // first character that is no digit, so " 12x" gives 12.
    const char* pBegin = text.data();
    const char* pEnd = pBegin + text.size();
    while (pBegin < pEnd && *pBegin == ' ') ++pBegin;
    long long nValue = 0;
    if (std::from_chars(pBegin, pEnd, nValue).ec != std::errc()) return 0;
    return static_cast<LONG>(nValue);
}

// Bounds are compared as unsigned numbers: a negative number exceeds every
// bound, and a bound of -1 (no limit) takes every number.
bool WithinBound(LONG nValue, LONG nBound) {
    // With a bound of 100, 100 passes, while -5 becomes 4294967291 and fails. A bound of -1
    // becomes 4294967295, the largest value there is.
    return static_cast<uint32_t>(nValue) <= static_cast<uint32_t>(nBound);
}

// A field shows nothing for "no value".
std::string FieldText(LONG nValue, bool bZeroIsEmpty) {
    // -1 gives an empty text in either case; 0 does so only on request, otherwise it appears as
    // "0".
    if (nValue == -1 || (bZeroIsEmpty && nValue == 0)) return std::string();
    return std::to_string(nValue);
}

// The check boxes of the options that only switch themselves.
int OptionOfCheckBox(int nControl) {
    // Options 1 and 2 are left out because OnCommand must also flip their flags. The -1 makes
    // OnCommand return without a refresh.
    switch (nControl) {
    case AC::Option0: return 0;
    case AC::Option4: return 4;
    case AC::Option5: return 5;
    case AC::Option6: return 6;
    case AC::Option7: return 7;
    case AC::Option3: return 3;
    default: return -1;
    }
}

}  // namespace

// m_nRememberedMode is read through m_settings, so m_settings has to stay declared before it in
// the class: members are initialized in declaration order.
AccessPageModel::AccessPageModel(MetaQuery& metaQuery, IAccessPageSheet& sheet, bool bCatalogOpen)
    : m_metaQuery(metaQuery),
      m_settings(metaQuery.GetAccessSettings()),
      m_sheet(sheet),
      m_bCatalogOpen(bCatalogOpen),
      m_nRememberedMode(m_settings.m_nDataSourceMode) {}

// The settings' first set (LockedOptions) holds the options the user may
// switch, the governor reading puts each there with its edit state; the
// catalog set holds the access modes the catalog permits.
bool AccessPageModel::IsAllowed(int nOption) const { return m_settings.IsLocked(nOption) != 0; }
bool AccessPageModel::IsOn(int nOption) const { return m_settings.IsEnabled(nOption) != 0; }
void AccessPageModel::Switch(int nOption, bool bOn) { AccessSettings::Put(m_settings.EnabledOptions(), nOption, bOn); }

// A control that no refresh has touched yet reads as disabled, unchecked and empty. The lookup
// uses find because State would add an entry, and one that starts enabled.
const AccessControlState& AccessPageModel::Control(int nControl) const {
    static const AccessControlState kNone{false, false, std::string()};
    const auto it = m_controls.find(nControl);
    return it == m_controls.end() ? kNone : it->second;
}

void AccessPageModel::OnInitDialog() {
    Refresh(0);
    // Options 3 and 6 are fixed for the page's life; the refresh leaves them.
    State(AC::Option6).bEnabled = IsAllowed(6);
    State(AC::Option3).bEnabled = IsAllowed(3);
}

void AccessPageModel::OnKillActive() {
    // Only the mode at the time of leaving counts: going from 0 to 3 and back to 0 before leaving
    // sends nothing.
    if (m_settings.m_nDataSourceMode == m_nRememberedMode) return;
    m_sheet.OnAccessModeChanged();
    m_sheet.PostQueryConversion(3);
    // Remembering the new mode keeps the next leave from asking for another conversion when the
    // mode has not changed since.
    m_nRememberedMode = m_settings.m_nDataSourceMode;
}

void AccessPageModel::OnCommand(int nControl) {
    m_metaQuery.SetModified(TRUE);
    switch (nControl) {
    case AC::Mode0: SetMode(0); break;
    case AC::Mode1: SetMode(1); break;
    case AC::Mode2: SetMode(2); break;
    case AC::Mode3: SetMode(3); break;
    case AC::Option1:
        // The flag keeps the user's own choice apart from the option itself, because modes 1 to 3
        // force option 1 on. SetMode(0) restores the option from this flag.
        m_settings.m_bEntry19Flag = m_settings.m_bEntry19Flag ? 0 : 1;
        ToggleOption(1);
        break;
    case AC::Option2:
        // Same arrangement for option 2, which only mode 3 forces on; modes 0 to 2 restore it from
        // this flag.
        m_settings.m_bEntry21Flag = m_settings.m_bEntry21Flag ? 0 : 1;
        ToggleOption(2);
        break;
    default: {
        const int nOption = OptionOfCheckBox(nControl);
        if (nOption < 0) return;
        ToggleOption(nOption);
        // Option 3 changes what the rest of the page means.
        if (nControl == AC::Option3) {
            Refresh(0);
            return;
        }
        break;
    }
    }
    Refresh(nControl);
}

// Each mode decides which of options 1 and 2 the user may switch, and which number is the limit in
// force, m_nEntry5Value. Mode 3 takes m_nEntry16Value, the others m_nEntry5ValueCopy. For example,
// with a copy of 500 and an entry 16 of 20, picking mode 3 makes the limit 20, and going back to
// mode 0 makes it 500 again.
void AccessPageModel::SetMode(int nMode) {
    std::set<int>& allowed = m_settings.LockedOptions();
    switch (nMode) {
    case 0:
        allowed.insert(1);
        allowed.insert(2);
        Switch(1, m_settings.m_bEntry19Flag != 0);
        Switch(2, m_settings.m_bEntry21Flag != 0);
        m_settings.m_nEntry5Value = m_settings.m_nEntry5ValueCopy;
        break;
    case 1:
    case 2:
        // Mode 3 may have taken option 2 out of the set, so it is put back here; inserting a
        // number already present changes nothing.
        allowed.insert(2);
        Switch(2, m_settings.m_bEntry21Flag != 0);
        m_settings.m_nEntry5Value = m_settings.m_nEntry5ValueCopy;
        Switch(1, true);
        allowed.erase(1);
        break;
    default:
        Switch(1, true);
        Switch(2, true);
        allowed.erase(1);
        allowed.erase(2);
        m_settings.m_nEntry5Value = m_settings.m_nEntry16Value;
        break;
    }
    m_settings.m_nDataSourceMode = nMode;
}

void AccessPageModel::ToggleOption(int nOption) { Switch(nOption, !IsOn(nOption)); }

void AccessPageModel::OnKillFocus(int nControl, const std::string& text) {
    m_metaQuery.SetModified(TRUE);
    const LONG nNumber = FieldNumber(text);
    switch (nControl) {
    case AC::Mode3Value: {
        // Within the bound the number stands as typed, 0 included.
        const LONG nBound = m_settings.GetShortLimit(3);
        const LONG nValue = WithinBound(nNumber, nBound) ? nNumber : nBound;
        m_settings.m_nEntry16Value = nValue;
        // The limit in force follows at once, but m_nEntry5ValueCopy is left alone, so the other
        // modes get their own number back.
        m_settings.m_nEntry5Value = nValue;
        break;
    }
    case AC::Option2Value: {
        // No limit of none: an empty field or 0 gives the bound.
        const LONG nBound = m_settings.GetLimit(2);
        // With a bound of 1000, 200 stays 200, while 5000, -5 and an empty field all become 1000.
        // With a bound of -1 an empty field stores -1, which FieldText shows as empty again.
        m_settings.m_nEntry5Value = nNumber != 0 && WithinBound(nNumber, nBound) ? nNumber : nBound;
        // The copy is what SetMode restores when the user comes back from mode 3.
        m_settings.m_nEntry5ValueCopy = m_settings.m_nEntry5Value;
        break;
    }
    case AC::Option7Value: {
        const LONG nBound = m_settings.GetLimit(7);
        m_settings.m_nEntry11Value = nNumber != 0 && WithinBound(nNumber, nBound) ? nNumber : nBound;
        break;
    }
    default: return;
    }
    // The refresh writes the stored number back into the field, so a number cut to its bound
    // replaces the typed one.
    Refresh(nControl);
}

// Each block runs for 0 or for the controls it names, so a new dependency between controls needs
// its number added to the block's condition. Options 3 to 6 get only their check mark here.
void AccessPageModel::Refresh(int nControl) {
    const bool bAll = nControl == 0;
    const LONG nMode = m_settings.m_nDataSourceMode;
    const int modeControls[4] = {AC::Mode0, AC::Mode1, AC::Mode2, AC::Mode3};
    const bool bRadio = nControl == AC::Mode0 || nControl == AC::Mode1 || nControl == AC::Mode2 ||
                        nControl == AC::Mode3;
    if (bAll || bRadio) {
        for (int n = 0; n < 4; ++n) {
            State(modeControls[n]).bChecked = nMode == n;
            State(modeControls[n]).bEnabled = m_settings.HasCatalogOption(n) != 0;
        }
        const bool bMode3Field = nMode == 3 && m_settings.HasCatalogOption(1);
        State(AC::Mode3Value).bEnabled = bMode3Field;
        State(AC::Mode3ValueLabel).bEnabled = bMode3Field;
        State(AC::Option1).bEnabled = IsAllowed(1);
        // Has to follow the loop, which has just set the same enable from the catalog set.
        if (!m_bCatalogOpen) State(AC::Mode3).bEnabled = false;
        // A new mode changes options 1 and 2 as well, so their blocks run through a nested call;
        // refreshing option 2 also renews its number. For 0 the blocks below do this anyway.
        if (bRadio) {
            Refresh(AC::Option2);
            Refresh(AC::Option1);
        }
    }
    if (bAll || nControl == AC::Mode3Value)
        State(AC::Mode3Value).text = FieldText(m_settings.m_nEntry16Value, true);
    if (bAll || nControl == AC::Option0) {
        State(AC::Option0).bChecked = IsOn(0);
        State(AC::Option0).bEnabled = IsAllowed(0);
    }
    if (bAll || nControl == AC::Option4) State(AC::Option4).bChecked = IsOn(4);
    if (bAll || nControl == AC::Option5) State(AC::Option5).bChecked = IsOn(5);
    if (bAll || nControl == AC::Option6) State(AC::Option6).bChecked = IsOn(6);
    if (bAll || nControl == AC::Option1) {
        State(AC::Option1).bChecked = IsOn(1);
        State(AC::Option1).bEnabled = IsAllowed(1);
    }
    if (bAll || nControl == AC::Option2) {
        State(AC::Option2).bChecked = IsOn(2);
        State(AC::Option2).bEnabled = IsAllowed(2);
        // Mode 3 forces option 2 on, yet its field stays disabled there, because the limit then
        // comes from the mode 3 field.
        const bool bField = nMode != 3 && IsOn(2);
        State(AC::Option2Value).bEnabled = bField;
        State(AC::Option2ValueLabel).bEnabled = bField;
    }
    // Mode3Value is named here because entering a number there also changes m_nEntry5Value, which
    // this field shows.
    if (bAll || nControl == AC::Option2Value || nControl == AC::Option2 || nControl == AC::Mode3Value)
        State(AC::Option2Value).text = FieldText(m_settings.m_nEntry5Value, true);
    if (bAll || nControl == AC::Option3) State(AC::Option3).bChecked = IsOn(3);
    if (bAll || nControl == AC::Option7) {
        State(AC::Option7).bChecked = IsOn(7);
        State(AC::Option7).bEnabled = IsAllowed(7);
        State(AC::Option7Value).bEnabled = IsOn(7);
        State(AC::Option7ValueLabel).bEnabled = IsOn(7);
    }
    // Unlike the other two fields, a stored 0 is shown as "0".
    if (bAll || nControl == AC::Option7Value || nControl == AC::Option7)
        State(AC::Option7Value).text = FieldText(m_settings.m_nEntry11Value, false);
}

}  // namespace querydlg
