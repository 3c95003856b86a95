#include "AtCatalogPickListPrompt.h"

#include "ArchiveMode.h"
#include "AtNode.h"
#include "AtPromptVisitor.h"
#include "BuildGates.h"
#include "MFCArchive.h"
#include "PromptBuilds.h"
#include "PromptCatalog.h"
#include "NotBuilt.h"
#include "PromptStrings.h"
#include "StringUtils.h"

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

void AtCatalogPickListPrompt::ResetOptions() {
    AtPickListPrompt::ResetOptions();
    m_useNameCached = FALSE;
    m_displayNameCached = FALSE;
}

BOOL AtCatalogPickListPrompt::ItemsEqual(const AtCatalogPickListPrompt& other) const {
    return m_useId == other.m_useId && m_displayId == other.m_displayId &&
           StringsMatch(m_usePath, other.m_usePath, TRUE) && StringsMatch(m_displayPath, other.m_displayPath, TRUE);
}

BOOL AtCatalogPickListPrompt::IsEqual(const AtPrompt* other) const {
    const auto* c =
        other != nullptr ? DYNAMIC_DOWNCAST(AtCatalogPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return c != nullptr && AtPickListPrompt::IsEqual(other) && ItemsEqual(*c);
}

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
    if (item == nullptr) return ",";
    return "," + LoadPromptString(IDS_PROMPT_CATALOG_ITEM_MARKER) + CatalogQualifiedNameOf(item) +
           LoadPromptString(IDS_EXPR_CLOSING_MARKER);
}

CString AtCatalogPickListPrompt::GetDefinitionTextV1() const {
    return AtPickListPrompt::GetDefinitionTextV1() + ",4" + ItemTextV1(m_useId) + ItemTextV1(m_displayId);
}

CString AtCatalogPickListPrompt::GetDefinitionText() const {
    return AtPickListPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_CATALOG_PICKLIST) +
           ItemTextV2(m_useId) + ItemTextV2(m_displayId) + SortWordField();
}

int AtCatalogPickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitCatalogPickList(*this); }
int AtCatalogPickListPrompt::Accept(AtPromptTask& task) { return task.VisitCatalogPickList(*this); }

BOOL AtCatalogPickListPrompt::LoadPickValues(CStringList*, POSITION*) {
    // Not built yet: catalog pick-list sources.
    ZEL_NOT_BUILT();
}

void AtCatalogPickListPrompt::SetItem(const CatListID& id, BOOL display) {
    CatListID& storedId = display ? m_displayId : m_useId;
    CString& path = display ? m_displayPath : m_usePath;
    if (const AtNode* item = FindCatalogNodeById(id)) {
        storedId = id;
        path = CatalogPathOf(item);
    } else {
        storedId = CatListID();
        path.Empty();
    }
    (display ? m_displayNameCached : m_useNameCached) = FALSE;
    SetUseValuesApart(m_useId != m_displayId);
}

void AtCatalogPickListPrompt::SetUseItem(const CatListID& id) { SetItem(id, FALSE); }
void AtCatalogPickListPrompt::SetDisplayItem(const CatListID& id) { SetItem(id, TRUE); }

CString AtCatalogPickListPrompt::CachedName(const CatListID& id, CString& cache, BOOL& cached) {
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

void AtCatalogPickListPrompt::Serialize(MFCArchive& ar) {
    AtPickListPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        m_useId.Write(ar);
        m_displayId.Write(ar);
        ar.WriteString(m_usePath);
        ar.WriteString(m_displayPath);
        return;
    }
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(PromptBuild::OldCatalogItemNumbers + 1)) {
        // Item numbers of the oldest reports: the serial alone, whose unset
        // time matches the catalog's.
        m_useId = CatListID(ar.ReadDWord());
        m_displayId = CatListID(ar.ReadDWord());
    } else {
        m_useId.Read(ar);
        m_displayId.Read(ar);
    }
    if (IsFileBuildOlderThan(PromptBuild::CatalogPickListWithoutTime)) ar.ReadDWord();
    ar.ReadString(m_usePath);
    ar.ReadString(m_displayPath);
    m_useName.Empty();
    m_displayName.Empty();
    m_useNameCached = FALSE;
    m_displayNameCached = FALSE;
}
