// The access and filter pages of the User Classes dialog without a window:
// which tables and columns a class may use, which folder items it may see
// and whose values it may list, and the filter every query of the class
// gets on a table or column.
//
// Rights are denials: a class lists what it refuses, and an item is
// allowed only when the class and every ancestor allow it, so a class can
// narrow, never widen, what its parent allows. Every change is written
// into the class at once.
#pragma once

#include <string>
#include <vector>

class AtExpr;
class AtNode;
class AtUserProfile;
class CObject;

namespace catdlg {

struct AccessButtons {
    bool permit = false;
    bool deny = false;
};

// The Table Access page over metadata objects (tables, columns, and the
// databases and qualifiers above them).
class TableAccessModel {
public:
    void Load(AtUserProfile* pProfile) { m_pProfile = pProfile; }
    // Over the whole chain of classes.
    bool IsAccessible(CObject* pMeta) const;
    AccessButtons Buttons(const std::vector<CObject*>& selection) const;
    // Writes the class's own map only.
    void SetAccessible(const std::vector<CObject*>& selection, bool bAllowed);
    // A double click: an accessible item is denied, otherwise the class's
    // own denial is lifted (an ancestor's denial stays in force).
    void Toggle(CObject* pMeta);

private:
    AtUserProfile* m_pProfile = nullptr;
};

// The Folder Access page: folder permissions or, in the second mode,
// the listing of values.
class FolderAccessModel {
public:
    enum Mode { kFolderPermissions = 1, kSelectValues = 2 };
    void Load(AtUserProfile* pProfile) { m_pProfile = pProfile; }
    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    // The test of the list shown.
    bool IsAllowed(const AtNode* pNode) const;
    AccessButtons Buttons(const std::vector<const AtNode*>& selection) const;
    void SetAllowed(const std::vector<const AtNode*>& selection, bool bAllowed);
    void Toggle(const AtNode* pNode);

private:
    AtUserProfile* m_pProfile = nullptr;
    Mode m_mode = kFolderPermissions;
};

// The Filters page over tables and columns.
class FiltersModel {
public:
    void Load(AtUserProfile* pProfile) { m_pProfile = pProfile; }
    // Only tables and columns take filters.
    static bool TakesFilter(CObject* pMeta);
    // The class's own filter (null when none).
    AtExpr* Filter(CObject* pMeta) const;
    std::string FilterText(CObject* pMeta) const;
    // Some ancestor filters the item.
    bool HasParentFilters(CObject* pMeta) const;
    // The class takes over the expression; null (an emptied editor)
    // removes the filter.
    void SetFilter(CObject* pMeta, AtExpr* pExpr);

private:
    AtUserProfile* m_pProfile = nullptr;
};

// The Parent Filters text: the filter of each ancestor that has one,
// nearest first, each followed by two line breaks.
std::string ParentFiltersText(const AtUserProfile& profile, CObject* pMeta);

}  // namespace catdlg
