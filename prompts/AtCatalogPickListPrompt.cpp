/*
 * Implements a pick-list prompt whose values come from catalog items: a use item supplies the
 * values and a display item the texts shown for them. Each item is held as an id together with its
 * catalog path, and the path serves to find the item again when the id no longer resolves. Loading
 * builds a temporary query with a column per distinct item and hands its rows to the base class's
 * lists. Item names are looked up on demand and cached, so code that changes an item has to clear
 * the matching cached flag. Comparison, definition text and serialization extend the base class's
 * versions with the two items.
 */
#include "AtCatalogPickListPrompt.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtNode.h"
#include "AtPowerQuery.h"
#include "AtPromptVisitor.h"
#include "AtQCol.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "BuildNumbers.h"
#include "PromptCatalog.h"
#include "PromptPreferences.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "ZelMessageBox.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "data/sql/SqlEnvironment.h"
#include "QueryCatalogSession.h"

// Schema 0 stays fixed; differences between stored layouts are settled by the build checks in
// Serialize. The run-time class made here is also what DYNAMIC_DOWNCAST tests in the comparisons
// below.
IMPLEMENT_SERIAL(AtCatalogPickListPrompt, AtPickListPrompt, 0)

AtCatalogPickListPrompt::AtCatalogPickListPrompt(const AtCatalogPickListPrompt& other)
    : AtPickListPrompt(other),
      m_useId(other.m_useId),
      m_displayId(other.m_displayId),
      m_usePath(other.m_usePath),
      m_displayPath(other.m_displayPath),
      m_useName(other.m_useName),
      m_displayName(other.m_displayName),
      m_useNameCached(other.m_useNameCached),
      m_displayNameCached(other.m_displayNameCached) {}

// Copies member by member, so a new member has to be added here and in the copy constructor. The
// cached names travel with their flags, which keeps each pair consistent.
AtCatalogPickListPrompt& AtCatalogPickListPrompt::operator=(const AtCatalogPickListPrompt& other) {
    if (&other == this) return *this;
    AtPickListPrompt::operator=(other);
    m_useId = other.m_useId;
    m_displayId = other.m_displayId;
    m_usePath = other.m_usePath;
    m_displayPath = other.m_displayPath;
    m_useName = other.m_useName;
    m_displayName = other.m_displayName;
    m_useNameCached = other.m_useNameCached;
    m_displayNameCached = other.m_displayNameCached;
    return *this;
}

// The chosen items stay; just the cached flags drop, so the next name request asks the catalog
// again.
void AtCatalogPickListPrompt::ResetOptions() {
    AtPickListPrompt::ResetOptions();
    m_useNameCached = FALSE;
    m_displayNameCached = FALSE;
}

// Names are left out because they are caches: two prompts on the same items stay equal even if one
// has not looked its names up yet.
BOOL AtCatalogPickListPrompt::ItemsEqual(const AtCatalogPickListPrompt& other) const {
    return m_useId == other.m_useId && m_displayId == other.m_displayId &&
           StringsMatch(m_usePath, other.m_usePath, TRUE) && StringsMatch(m_displayPath, other.m_displayPath, TRUE);
}

BOOL AtCatalogPickListPrompt::IsEqual(const AtPrompt* other) const {
    const auto* c =
        other != nullptr ? DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return c != nullptr && AtPickListPrompt::IsEqual(other) && ItemsEqual(*c);
}

// A null prompt or one of another class counts as incompatible. This is not the plain negation of
// IsEqual, since the base class applies its own, separate test.
BOOL AtCatalogPickListPrompt::IsIncompatible(const AtPrompt* other) const {
    const auto* c =
        other != nullptr ? DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return c == nullptr || AtPickListPrompt::IsIncompatible(other) || !ItemsEqual(*c);
}

CString AtCatalogPickListPrompt::ItemTextV1(const CatListID& id) const {
    return ",[" + CatalogPathOf(FindCatalogNodeById(id)) + "]";
}

CString AtCatalogPickListPrompt::ItemTextV2(const CatListID& id) const {
    const AtNode* item = FindCatalogNodeById(id);
    // An item that is not found still contributes its comma, so the fields after it keep their
    // positions: with both items missing, the kind word is followed by two bare commas.
    if (item == nullptr) return ",";
    return "," + LoadPromptString(IDS_PROMPT_CATALOG_ITEM_MARKER) + CatalogQualifiedNameOf(item) +
           LoadPromptString(IDS_EXPR_CLOSING_MARKER);
}

// The kind is the literal 4 here, followed by the bracketed paths, as in ",4,[use path],[display
// path]"; the newer form below uses a loaded kind word and qualified names.
CString AtCatalogPickListPrompt::GetDefinitionTextV1() const {
    return AtPickListPrompt::GetDefinitionTextV1() + ",4" + ItemTextV1(m_useId) + ItemTextV1(m_displayId);
}

CString AtCatalogPickListPrompt::GetDefinitionText() const {
    return AtPickListPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_CATALOG_PICKLIST) +
           ItemTextV2(m_useId) + ItemTextV2(m_displayId) + SortWordField();
}

int AtCatalogPickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitCatalogPickList(*this); }
int AtCatalogPickListPrompt::Accept(AtPromptTask& task) { return task.VisitCatalogPickList(*this); }

namespace {

// The catalog may be asked for values: a governor value lets it load
// without a database, or the current catalog session's SQL environment has
// a database or the local data file attached.
BOOL CatalogMayLoadValues() {
    // The setting is tested first, so when it is on the session's SQL environment is not
    // consulted.
    if (IsSettingStateOn(GSE_MINIMIZE_CONNECT_TIME)) return TRUE;
    SqlEnvironmentHandle environment = GetCurrentCatalogSession().GetSqlEnvironment();
    return !environment.IsEmpty() && (environment->IsDatabaseAttached() || environment->IsHotFileAttached());
}

// A new column of the query over a copy of the item, appended.
AtQCol* AddItemColumn(AtPowerQuery& query, const AtExpr& item) {
    // The column gets a copy, so the catalog's own expression does not become part of the
    // temporary query. If the copy fails, no column is added.
    auto* copy = CloneAs<AtExpr>(&item, ZEL_ARCHIVE_PROMPT_COPY);
    if (copy == nullptr) return nullptr;
    auto* column = new AtQCol(copy);
    query.AddColumn(column, -1, FALSE, FALSE);
    return column;
}

}  // namespace

// The id is taken by reference: after a match by path the prompt itself holds the new id, and the
// next lookup succeeds without the path.
AtExpr* AtCatalogPickListPrompt::FindItem(CatListID& id, const CString& path) {
    if (auto* item = dynamic_cast<AtExpr*>(FindCatalogNodeById(id))) return item;
    // An item that was removed and made again keeps its path: its new id is
    // taken over.
    AtExpr* item = FindCatalogExpression(path);
    if (item != nullptr) id = item->GetID();
    return item;
}

BOOL AtCatalogPickListPrompt::LoadPickValues(CStringList*, POSITION*) {
    // Values already loaded are kept and no second query runs; a failed load clears the mark, so a
    // later call tries again.
    if (AreValuesLoaded()) return TRUE;
    BeginLoading();
    const int maxValues = PrefGetMaxPickListValues();
    // The list's query runs against the catalog of the work in hand.
    AtPowerQuery query;
    query.SetCatalogSession(&GetCurrentCatalogSession());
    if (GetPromptCatalogFolders() == nullptr || !CatalogMayLoadValues()) {
        ZelMessageBoxById(IDS_PROMPT_CATALOG_VALUES_UNAVAILABLE, MB_OK | MB_ICONSTOP);
        SetValuesLoaded(FALSE);
        return FALSE;
    }
    BOOL loaded = FALSE;
    try {
        // The first column gives the use values, a second the display texts.
        if (const AtExpr* use = FindItem(m_useId, m_usePath)) {
            AddItemColumn(query, *use);
        } else {
            ZelMessageBoxById(IDS_PROMPT_CATALOG_USE_ITEM_MISSING, MB_OK | MB_ICONEXCLAMATION, m_usePath);
        }
        if (m_useId != m_displayId) {
            if (const AtExpr* display = FindItem(m_displayId, m_displayPath)) {
                AddItemColumn(query, *display);
            } else {
                ZelMessageBoxById(IDS_PROMPT_CATALOG_DISPLAY_ITEM_MISSING, MB_OK | MB_ICONEXCLAMATION,
                                  m_displayPath);
            }
        }
        // The lookups above may have replaced an id, so the names are fetched afresh.
        m_useNameCached = FALSE;
        m_displayNameCached = FALSE;
        const CObList& columns = query.GetOwnColumns();
        if (!columns.IsEmpty()) {
            auto* use = static_cast<AtQCol*>(columns.GetHead());
            // With the same id for use and display just one column was added, the count is 1 and
            // display stays null.
            auto* display = columns.GetCount() > 1 ? static_cast<AtQCol*>(columns.GetTail()) : nullptr;
            query.SetOptionB(1);
            loaded = LoadQueryRows(query, *use, display, maxValues);
        }
    } catch (CMemoryException&) {
        // Running out of memory becomes an ordinary failed load, and the caller gets FALSE.
        loaded = FALSE;
    }
    // Rows gathered before a failure are dropped, so a partial list is not left behind.
    if (!loaded) EmptyLists();
    SetValuesLoaded(loaded);
    return loaded;
}

void AtCatalogPickListPrompt::SetItem(const CatListID& id, BOOL display) {
    CatListID& storedId = display ? m_displayId : m_useId;
    CString& path = display ? m_displayPath : m_usePath;
    // Id and path change together: an id the catalog does not know clears both.
    if (const AtNode* item = FindCatalogNodeById(id)) {
        storedId = id;
        path = CatalogPathOf(item);
    } else {
        storedId = CatListID();
        path.Empty();
    }
    (display ? m_displayNameCached : m_useNameCached) = FALSE;
    // Recomputed whichever item changes: setting use to A while display holds B turns it on, and
    // then setting display to A turns it off.
    SetUseValuesApart(m_useId != m_displayId);
}

void AtCatalogPickListPrompt::SetUseItem(const CatListID& id) { SetItem(id, FALSE); }
void AtCatalogPickListPrompt::SetDisplayItem(const CatListID& id) { SetItem(id, TRUE); }

CString AtCatalogPickListPrompt::CachedName(const CatListID& id, CString& cache, BOOL& cached) {
    // The flag is set only after a successful lookup. A null or unknown id returns whatever text
    // the cache holds, and the lookup is repeated on the next call.
    if (!id.IsNull() && !cached) {
        if (const AtNode* item = FindCatalogNodeById(id)) {
            cache = item->GetName();
            cached = TRUE;
        }
    }
    return cache;
}

CString AtCatalogPickListPrompt::GetUseItemName() const { return CachedName(m_useId, m_useName, m_useNameCached); }

CString AtCatalogPickListPrompt::GetDisplayItemName() const {
    return CachedName(m_displayId, m_displayName, m_displayNameCached);
}

// Reading must follow the writing order: base data, both ids, both paths, use before display. The
// names are not stored; loading empties them for a later lookup.
void AtCatalogPickListPrompt::Serialize(MFCArchive& ar) {
    AtPickListPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        m_useId.Write(ar);
        m_displayId.Write(ar);
        ar.WriteString(m_usePath);
        ar.WriteString(m_displayPath);
        return;
    }
    // The + 1 makes the older layout apply up to and including ZEL_BUILD_QUERY_USE, and only in
    // file mode; other archive modes read full ids.
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(ar, ZEL_BUILD_QUERY_USE + 1)) {
        // Item numbers of the oldest reports: the serial alone, whose unset
        // time matches the catalog's.
        m_useId = CatListID(ar.ReadDWord());
        m_displayId = CatListID(ar.ReadDWord());
    } else {
        m_useId.Read(ar);
        m_displayId.Read(ar);
    }
    // Older files carry one more DWORD here. It is read and discarded, because otherwise the first
    // path would start four bytes too early.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PICK_LIST_WITHOUT_TIME)) ar.ReadDWord();
    ar.ReadString(m_usePath);
    ar.ReadString(m_displayPath);
    m_useName.Empty();
    m_displayName.Empty();
    m_useNameCached = FALSE;
    m_displayNameCached = FALSE;
}
