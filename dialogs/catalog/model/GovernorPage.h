// The Governor page of the User Classes dialog without a window: the four
// query permissions, four rights and seven limits of one class, never
// looser than its parent's. Permissions and rights are written at once; a
// limit when its field is left and its value passes the checks.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

class AtUserProfile;

namespace catdlg {

// The controls of the page.
enum GovernorControl : int {
    kGovCrossProduct = 10738,
    kGovOuterJoin = 10739,
    kGovNonIndexSorting = 10740,
    kGovSelectDistinct = 10741,
    kGovCreateReports = 10742,
    kGovChangeFolders = 10743,
    kGovChangeClasses = 10744,
    kGovDirectSql = 10736,
    kGovRowsWarn = 10745,
    kGovRowsMax = 10746,
    kGovTimeWarn = 10747,
    kGovTimeMax = 10748,
    kGovTextBlobMax = 10737,
    kGovTablesWarn = 10749,
    kGovTablesMax = 10750,
};

// How leaving a limit field ended.
enum class LimitCheck {
    Stored,
    // Refused: the stored value shows again and the focus stays (beep).
    Refused,
    // The maximum was stored below its warning: the focus goes to the
    // warning field (beep).
    StoredFocusToWarning,
};

class GovernorPageModel {
public:
    // The class whose governor the page edits (its parent's limits are
    // taken on every load).
    void Load(AtUserProfile* pProfile);

    // The permission codes the combo offers (the parent's code and
    // stricter ones).
    std::vector<int> PermissionChoices(int nControl) const;
    int Permission(int nControl) const;
    void SetPermission(int nControl, int nCode);

    // A right's check box: its state and whether it may be changed.
    bool Right(int nControl) const;
    bool RightEnabled(int nControl) const;
    void SetRight(int nControl, bool bOn);

    // What a limit field shows: empty for no limit.
    std::string LimitText(int nControl) const;
    // Leaving a limit field with its text; nFocusTo: the control taking
    // the focus (0 when none of the page's fields).
    LimitCheck ValidateField(int nControl, const std::string& text, int nFocusTo);

private:
    struct Limits {
        DWORD rowsWarn = 0, rowsMax = 0, timeWarn = 0, timeMax = 0;
        DWORD tablesWarn = 0, tablesMax = 0;
        bool hasTextBlobLimit = false;
        WORD textBlobMax = 0xFFFF;
    };
    DWORD Stored(int nControl) const;
    void Store(int nControl, DWORD dwValue);
    DWORD ParentLimit(int nControl) const;
    LimitCheck ValidateTextBlob(const std::string& text);

    AtUserProfile* m_pProfile = nullptr;
    AtUserProfile* m_pParent = nullptr;
    Limits m_parent;
};

}  // namespace catdlg
