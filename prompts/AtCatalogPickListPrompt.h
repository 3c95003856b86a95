// A pick list whose values come from one or two catalog items (the use item
// and the display item) run as a query of their own.
#pragma once

#include "AtPickListPrompt.h"
#include "CatListID.h"

class AtExpr;

class AtCatalogPickListPrompt : public AtPickListPrompt {
    DECLARE_SERIAL(AtCatalogPickListPrompt)
public:
    AtCatalogPickListPrompt() = default;
    AtCatalogPickListPrompt(const AtCatalogPickListPrompt& other);
    AtCatalogPickListPrompt& operator=(const AtCatalogPickListPrompt& other);

    // Also marks both name caches stale.
    void ResetOptions() override;
    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    CString GetDefinitionTextV1() const override;
    CString GetDefinitionText() const override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtCatalogPickListPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }
    // Runs the items as a list query of their own: the use item's values,
    // beside the display item's texts when the two differ. An item missing
    // under its id is found again by its path and its id taken over; a
    // missing item is reported and left out. Without a catalog, or without
    // a database attached (unless a governor value allows it), nothing
    // loads.
    BOOL LoadPickValues(CStringList* answers, POSITION* position) override;

    const CatListID& GetUseItemID() const { return m_useId; }
    const CatListID& GetDisplayItemID() const { return m_displayId; }
    const CString& GetUseItemPath() const { return m_usePath; }
    const CString& GetDisplayItemPath() const { return m_displayPath; }
    // The item of the catalog in use with that id: its path is kept; an
    // item that is not there leaves the null id and an empty path. The
    // values come apart from their display texts when the ids differ.
    void SetUseItem(const CatListID& id);
    void SetDisplayItem(const CatListID& id);
    // The items' names in the catalog in use (looked up again once the
    // cache is stale; the cache is answered when the item is gone).
    CString GetUseItemName() const;
    CString GetDisplayItemName() const;
    // After an item's id was found again by its path.
    void AdoptUseItemID(const CatListID& id) { m_useId = id; }
    void AdoptDisplayItemID(const CatListID& id) { m_displayId = id; }

    using AtPickListPrompt::Serialize;
    // The pick-list part; the two ids; the two paths.
    void Serialize(MFCArchive& ar) override;

private:
    // The catalog item of the id, else the one at the path (whose id then
    // becomes the stored one); null when neither is there.
    static AtExpr* FindItem(CatListID& id, const CString& path);
    void SetItem(const CatListID& id, BOOL display);
    static CString CachedName(const CatListID& id, CString& cache, BOOL& cached);
    BOOL ItemsEqual(const AtCatalogPickListPrompt& other) const;
    CString ItemTextV1(const CatListID& id) const;
    CString ItemTextV2(const CatListID& id) const;

    CatListID m_useId;
    CatListID m_displayId;
    CString m_usePath;
    CString m_displayPath;
    mutable CString m_useName;
    mutable CString m_displayName;
    mutable BOOL m_useNameCached = FALSE;
    mutable BOOL m_displayNameCached = FALSE;
};
