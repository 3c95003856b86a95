/*
 * Manages the user classes of a catalog as two structures kept in step: m_profiles, a flat list of
 * plain pointers used for searching, and the parent and child links, through which the creator
 * class owns the rest. Activation sets m_pActive and also writes a program-wide record of the name
 * and catalog, from which Serialize restores the active class after a read. Loading checks the
 * links before other code relies on them, and throws when they disagree. Merging swaps in a copy
 * of the master's tree and hangs the local classes back under parents of the same name.
 */
#include "AtCatalogAdmin.h"

#include "ArchiveMode.h"
#include "AtAdminEnvironment.h"
#include "AtNode.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "ResourceTextOr.h"
#include "SummaryHolders.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include <set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(AtCatalogAdmin, ZelObject, 0)

namespace {

// The class last made active through a verified logon, and the catalog it
// was verified for. Only a read of that same catalog brings it back.
struct RememberedProfile {
    // Empty while nothing is remembered; RestoreRememberedProfile then stops at once.
    CString name;
    CString catalogKey;
};
// One record for the whole program, outside the administration object, so it survives when an
// administration is deleted and the catalog is read into a new one.
RememberedProfile g_remembered;

// Which catalog is in use: its path and its creation time.
CString CurrentCatalogKey() {
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    if (!pEnv->HasCurrentCatalog()) return CString();
    // Path "C:\a.cat" with creation time 1000 gives "C:\a.cat|1000". A different catalog later
    // created at the same path has another time and so another key, and a class remembered for the
    // first is not activated in it.
    CString key = pEnv->GetCurrentCatalogPath();
    key += "|";
    key += CString(std::to_string(static_cast<long long>(pEnv->GetCurrentCatalogCreateTime().GetTime())).c_str());
    return key;
}

// The format version the fields of the stream are gated by: the catalog in
// use when a file is read, the current one for in-memory copies.
WORD StreamVersion() {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return ZEL_CURRENT_BUILD;
    IZelCatalogInUse* pCatalog = GetZelApp()->GetCatalogInUse();
    // With no catalog in use the current build is assumed, so Serialize reads the version-gated
    // fields as present.
    return pCatalog != nullptr ? pCatalog->GetStoredVersion() : ZEL_CURRENT_BUILD;
}

// An unchecked cast. It holds for m_profiles because ValidateLoadedTree tests the type of the
// loaded entries before the list is used, and AddUserProfile takes nothing but profiles.
AtUserProfile* AsProfile(CObject* p) { return static_cast<AtUserProfile*>(p); }

}  // namespace

// ---- construction ----

AtCatalogAdmin::AtCatalogAdmin() { SetDefaultSettings(); }

AtCatalogAdmin::~AtCatalogAdmin() { DeleteTree(); }

// The order matters: m_pActive points into the tree and is cleared first, and the creator is
// looked up through m_profiles, so the list can be emptied only after the delete. Deleting the
// creator takes its descendants along; RemoveAll just drops pointers. On an empty list the lookup
// gives null and the delete does nothing.
void AtCatalogAdmin::DeleteTree() {
    m_pActive = nullptr;
    delete GetCreatorProfile();
    m_profiles.RemoveAll();
}

CString AtCatalogAdmin::CreatorName() { return ZelLoadTextOr(IDS_CREATOR_CLASS_NAME, "Creator"); }

void AtCatalogAdmin::ForgetRememberedProfile() { g_remembered = RememberedProfile(); }

// Touches only m_builtIn, the class GetActiveProfile hands out while none is active. Classes in
// the tree keep their own settings, so a further call merely resets the fallback.
void AtCatalogAdmin::SetDefaultSettings() {
    AtDbLogIn& logIn = m_builtIn.GetDbLogIn();
    logIn.SetReadIsolationLevel(0);
    logIn.SetSecondIsolationLevel(0);
    logIn.SetUseOwnLogon(TRUE);
    AtClientServer& cs = m_builtIn.GetClientServer();
    cs.SetMinimizeConnectTime(FALSE);
    cs.SetQueryProcessing(AT_QUERY_PROCESSING_ANY);
    AtGovernor& g = m_builtIn.GetGovernor();
    g.SetCanCreateNewReports(FALSE);
    g.SetCanAddOrModifyFolders(FALSE);
    g.SetCanAddOrModifyUserClasses(FALSE);
    g.SetCanDirectEnterSQL(FALSE);
    g.SetCrossProductPermission(AT_PERMISSION_DENIED);
    g.SetOuterJoinPermission(AT_PERMISSION_DENIED);
    g.SetNonIndexSortingPermission(AT_PERMISSION_DENIED);
    g.SetSelectDistinctPermission(AT_PERMISSION_DENIED);
    g.SetRowsRetrievedWarnAfter(0);
    g.SetMaxRowsRetrieved(0);
    g.SetQueryExecutionTimeWarnAfter(0);
    g.SetMaxQueryExecutionTime(0);
    g.SetTablesPerReportWarnAfter(0);
    g.SetMaxTablesPerReport(0);
    g.ClearTextBlobLimit();
}

// ---- class tree ----

AtUserProfile* AtCatalogAdmin::GetCreatorProfile() const {
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        // The creator is recognised by having no parent, not by its name. AddUserProfile refuses a
        // second class without a parent once a creator is in the list.
        if (p->GetParent() == nullptr) return p;
    }
    return nullptr;
}

AtUserProfile* AtCatalogAdmin::FindUserProfile(const char* lpszName) const {
    if (lpszName == nullptr || *lpszName == '\0') return nullptr;
    const CString name(lpszName);
    // The creator's name comes from the resources and may differ from the name stored in a loaded
    // catalog. Asking for the current resource name therefore leads to the class at the top of the
    // tree, whatever that class is called.
    if (name.CompareNoCase(CreatorName()) == 0) return GetCreatorProfile();
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        if (p->GetName().CompareNoCase(name) == 0) return p;
    }
    return nullptr;
}

// On TRUE the tree owns pProfile; on FALSE it stays with the caller, who has to delete it, as
// CreateDefaultProfiles and MakeDistributed do. The first class added must carry the creator's
// name exactly, case included, and later ones need a name not yet taken in any case, plus a
// parent.
BOOL AtCatalogAdmin::AddUserProfile(AtUserProfile* pProfile, AtUserProfile* pParent) {
    if (pProfile == nullptr) return FALSE;
    if (!m_profiles.IsEmpty()) {
        if (FindUserProfile(pProfile->GetName()) != nullptr) return FALSE;
    } else if (pProfile->GetName() != CreatorName()) {
        return FALSE;
    }
    if (pParent != nullptr) {
        if (!pParent->AddChildProfile(pProfile)) return FALSE;
    } else if (pProfile->GetName() != CreatorName()) {
        return FALSE;
    }
    // Appended last, so a refusal by the parent leaves the list unchanged.
    m_profiles.AddTail(pProfile);
    return TRUE;
}

// Takes the class and everything below it out of the flat list but leaves the parent and child
// links alone. The subtree stays whole and AddProfileTree can list it again later.
void AtCatalogAdmin::DetachFromList(AtUserProfile* pProfile) {
    if (POSITION pos = m_profiles.Find(pProfile)) m_profiles.RemoveAt(pos);
    for (POSITION pos = pProfile->GetChildList().GetHeadPosition(); pos != nullptr;)
        DetachFromList(AsProfile(pProfile->GetChildList().GetNext(pos)));
}

// Hands the class to the caller together with its subtree, still linked. TRUE for bClearActive
// also ends the activation when the active class lies inside that subtree; MergeFromMaster passes
// it and activates the class again by name afterwards.
AtUserProfile* AtCatalogAdmin::RemoveUserProfile(const char* lpszName, BOOL bClearActive) {
    if (lpszName == nullptr) return nullptr;
    AtUserProfile* pFound = nullptr;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr && pFound == nullptr;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        // An exact comparison, unlike FindUserProfile: "sales" does not remove "Sales", and the
        // creator's name gets no special treatment.
        if (p->GetName() == lpszName) pFound = p;
    }
    if (pFound == nullptr) return nullptr;
    DetachFromList(pFound);
    if (pFound->GetParent() != nullptr) pFound->GetParent()->RemoveChildProfile(pFound);
    if (m_pActive != nullptr && m_pActive->IsSameOrDescendantOf(pFound)) {
        if (!bClearActive) return nullptr;
        m_pActive = nullptr;
        m_bCreatorLoggedOn = FALSE;
    }
    return pFound;
}

// The common end of both ways to log on. pProfile must be a class of this tree, not null; whether
// the user may have it has been settled by the caller.
void AtCatalogAdmin::ActivateProfile(AtUserProfile* pProfile) {
    m_pActive = pProfile;
    m_bCreatorLoggedOn = pProfile == GetCreatorProfile();
    g_remembered.name = pProfile->GetName();
    g_remembered.catalogKey = CurrentCatalogKey();
    // Told last, so code reached from here already sees the new active class and the new creator
    // flag.
    AtGetAdminEnvironment()->OnUserClassChosen();
}

BOOL AtCatalogAdmin::SetActiveProfile(const char* lpszName, const char* lpszPassword) {
    AtUserProfile* pFound = FindUserProfile(lpszName);
    if (pFound == nullptr) return FALSE;
    if (!pFound->VerifyPassword(lpszPassword)) return FALSE;
    ActivateProfile(pFound);
    return TRUE;
}

BOOL AtCatalogAdmin::SetActiveProfileGranted(const char* lpszName) {
    AtUserProfile* pFound = FindUserProfile(lpszName);
    if (pFound == nullptr) return FALSE;
    ActivateProfile(pFound);
    return TRUE;
}

void AtCatalogAdmin::ClearActiveProfile() {
    m_pActive = nullptr;
    m_bCreatorLoggedOn = FALSE;
    // Otherwise the next read of the same catalog would make the class active again.
    ForgetRememberedProfile();
}

// Runs at the end of a load, when the classes are new objects and old pointers are useless, so the
// class is found by name. No password is asked, since the matching catalog key stands for the
// earlier logon. If the name is no longer in the tree, no class is active.
void AtCatalogAdmin::RestoreRememberedProfile() {
    m_pActive = nullptr;
    m_bCreatorLoggedOn = FALSE;
    if (g_remembered.name.IsEmpty() || g_remembered.catalogKey != CurrentCatalogKey()) return;
    if (AtUserProfile* pFound = FindUserProfile(g_remembered.name)) {
        m_bCreatorLoggedOn = pFound == GetCreatorProfile();
        m_pActive = pFound;
    }
}

void AtCatalogAdmin::SetProfileFlags(DWORD dwMask, BOOL bSet) {
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;)
        AsProfile(m_profiles.GetNext(pos))->SetFlags(dwMask, bSet);
}

// Sets up a new, empty administration. Kind 1 has the creator alone; kinds 2 to 4 add a second
// class below it. If a creator already exists, AddUserProfile refuses the new one and the result
// is FALSE.
BOOL AtCatalogAdmin::CreateDefaultProfiles(int nKind) {
    if (nKind < 1 || nKind > 4) return FALSE;
    auto* pCreator = new AtUserProfile(CreatorName(), nullptr);
    if (!AddUserProfile(pCreator, nullptr)) {
        delete pCreator;
        return FALSE;
    }
    pCreator->GetGovernor().SetCanAddOrModifyUserClasses(TRUE);
    pCreator->GetGovernor().SetCanDirectEnterSQL(TRUE);
    AtUserProfile* pSecond = nullptr;
    if (nKind != 1) {
        pSecond = new AtUserProfile(ZelLoadTextOr(IDS_SECOND_CLASS_NAME, "User"), nullptr);
        if (!AddUserProfile(pSecond, pCreator)) {
            delete pSecond;
            return FALSE;
        }
    }
    // Kind 3 alone is distributed; the others reset the mark to 0.
    m_nDistributed = nKind == 3 ? 1 : 0;
    switch (nKind) {
    case 1:
        pCreator->GetGovernor().SetCanAddOrModifyFolders(TRUE);
        break;
    case 2:
        pSecond->GetGovernor().SetCanAddOrModifyFolders(FALSE);
        break;
    case 3:
        pSecond->GetGovernor().SetCanAddOrModifyFolders(TRUE);
        break;
    // Kind 4, the one value the range check at the top leaves over.
    default:
        pSecond->GetGovernor().SetCanAddOrModifyFolders(FALSE);
        pSecond->GetGovernor().SetCanCreateNewReports(FALSE);
        pSecond->GetGovernor().SetCanAddOrModifyUserClasses(FALSE);
        break;
    }
    // The new catalog's creator has no password yet.
    return SetActiveProfile(CreatorName(), nullptr);
}

BOOL AtCatalogAdmin::CanModifyCatalog() const {
    const AtGovernor& g = GetActiveProfile()->GetGovernor();
    // With no active class, g belongs to the built-in class, whose two rights SetDefaultSettings
    // turned off, so TRUE can then come only from having a master catalog.
    return HasMasterCatalog() || g.CanAddOrModifyFolders() || g.CanAddOrModifyUserClasses();
}

void AtCatalogAdmin::ResetCreatorIsolationLevels() {
    if (AtUserProfile* pCreator = GetCreatorProfile()) pCreator->ResetIsolationLevels();
}

void AtCatalogAdmin::GetItemName(CString& rName, int nIndex) const {
    POSITION pos = m_profiles.FindIndex(nIndex);
    // An index past the end gives an empty name.
    rName = pos != nullptr ? AsProfile(m_profiles.GetAt(pos))->GetName() : CString();
}

// ---- distributed catalogs ----

void AtCatalogAdmin::MakeDistributed() {
    // A second class is added only to a catalog that is not yet distributed and holds a single
    // class. Otherwise just the mark is set, so repeated calls add nothing.
    if (m_nDistributed == 0 && m_profiles.GetCount() == 1) {
        auto* pSecond = new AtUserProfile(ZelLoadTextOr(IDS_SECOND_CLASS_NAME, "User"), nullptr);
        if (!AddUserProfile(pSecond, GetCreatorProfile())) delete pSecond;
    }
    m_nDistributed = 1;
}

// Not const, because asking may move the stored link. The result refers to a member, so a later
// SetMasterCatalogPath can change the text behind it; copy it to keep it.
const CString& AtCatalogAdmin::GetMasterCatalogPath() {
    if (!m_masterLink.GetTargetPath().IsEmpty()) {
        CString found;
        // When the master turns up at another place, the new path is stored through
        // SetMasterCatalogPath, which keeps m_masterPath in step with the link.
        if (m_masterLink.Resolve(found, FALSE, IDS_LOCATE_MASTER_CATALOG, AT_MASTER_LINK_KIND) &&
            found != m_masterLink.GetTargetPath())
            SetMasterCatalogPath(found);
        return m_masterLink.GetTargetPath();
    }
    // With an empty link the last path known is answered.
    return m_masterPath;
}

void AtCatalogAdmin::SetMasterCatalogPath(const char* lpszPath) {
    // Null counts as an empty path. That empties the link but not m_masterPath, so
    // HasMasterCatalog stays TRUE if a master was known before.
    m_masterLink.SetTargetPath(lpszPath != nullptr ? lpszPath : "");
    if (!m_masterLink.GetTargetPath().IsEmpty()) m_masterPath = m_masterLink.GetTargetPath();
}

int AtCatalogAdmin::CheckMasterCatalog() {
    if (m_masterLink.GetTargetPath().IsEmpty()) return 0;
    // Resolved on a copy: checking never moves the stored link.
    InternalLink probe(m_masterLink);
    CString found;
    if (!probe.Resolve(found, FALSE, IDS_LOCATE_MASTER_CATALOG, AT_MASTER_LINK_KIND)) return 0;
    CTime created;
    if (!AtGetAdminEnvironment()->ReadCatalogCreateTime(m_masterLink.GetTargetPath(), created)) return 0;
    return IsCompatibleCatalogStamp(created) ? 2 : 1;
}

BOOL AtCatalogAdmin::IsCompatibleCatalogStamp(const CTime& stamp) const {
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    // The catalog's own creation time is accepted without being in m_stamps;
    // AddCompatibleCatalogStamp leaves it out for that reason.
    if (pEnv->HasCurrentCatalog() && pEnv->GetCurrentCatalogCreateTime().GetTime() == stamp.GetTime()) return TRUE;
    // The stamps are stored as 32-bit values, so the time is cut to the same width before
    // comparing, just as when it was added.
    const DWORD dw = static_cast<DWORD>(stamp.GetTime());
    for (INT_PTR i = 0; i < m_stamps.GetSize(); ++i)
        if (m_stamps[i] == dw) return TRUE;
    return FALSE;
}

void AtCatalogAdmin::AddCompatibleCatalogStamp(const CTime& ownCreateTime, const CTime& stamp) {
    if (stamp.GetTime() == ownCreateTime.GetTime()) return;
    const DWORD dw = static_cast<DWORD>(stamp.GetTime());
    for (INT_PTR i = 0; i < m_stamps.GetSize(); ++i)
        if (m_stamps[i] == dw) return;
    m_stamps.Add(dw);
}

// Lists a subtree whose links already exist, parent before children. pProfile itself must not be
// in the list yet, or it would clash with its own name and be renamed.
void AtCatalogAdmin::AddProfileTree(AtUserProfile* pProfile) {
    if (FindUserProfile(pProfile->GetName()) != nullptr) pProfile->SetName(MakeUnique(pProfile->GetName()));
    m_profiles.AddTail(pProfile);
    for (POSITION pos = pProfile->GetChildList().GetHeadPosition(); pos != nullptr;)
        AddProfileTree(AsProfile(pProfile->GetChildList().GetNext(pos)));
}

BOOL AtCatalogAdmin::MergeFromMaster(AtCatalogAdmin* pMaster) {
    if (pMaster == nullptr || pMaster->GetCreatorProfile() == nullptr) return FALSE;
    // Copy the master's tree first: a failed copy leaves this tree as it was.
    AtUserProfile* pClone = CloneAs<AtUserProfile>(pMaster->GetCreatorProfile(), ZEL_ARCHIVE_DEEP_COPY);
    if (pClone == nullptr) return FALSE;

    // Kept as text because the class object may be deleted below, and m_pActive is cleared on the
    // way.
    const CString activeName = m_pActive != nullptr ? m_pActive->GetName() : CString();

    // The local classes (not from the master) come out with their subtrees.
    std::vector<std::pair<AtUserProfile*, CString>> locals;
    // Walks down from the creator through classes that came from the master. Take Creator, below
    // it Sales (from the master), below that Mine and then Sub (both local): Mine is taken out
    // with Sub still attached and noted with parent "Sales". The walk never visits Sub, as only
    // master classes are pushed.
    std::vector<AtUserProfile*> pending;
    if (AtUserProfile* pCreator = GetCreatorProfile()) pending.push_back(pCreator);
    while (!pending.empty()) {
        AtUserProfile* p = pending.back();
        pending.pop_back();
        // A copy of the child list, since RemoveUserProfile takes entries out of the original
        // during the loop.
        std::vector<AtUserProfile*> children;
        for (POSITION pos = p->GetChildList().GetHeadPosition(); pos != nullptr;)
            children.push_back(AsProfile(p->GetChildList().GetNext(pos)));
        for (AtUserProfile* c : children) {
            if (c->TestFlags(AtUserProfile::OPTION_FROM_MASTER)) {
                pending.push_back(c);
            } else {
                // The parent is remembered by name, because DeleteTree deletes the object and the
                // master's copy brings a new one.
                const CString parentName = p->GetName();
                if (AtUserProfile* pOut = RemoveUserProfile(c->GetName(), TRUE)) locals.emplace_back(pOut, parentName);
            }
        }
    }

    // Only now, with the local classes detached; earlier they would have been deleted along with
    // the creator.
    DeleteTree();
    AddProfileTree(pClone);
    // Set before the local classes return, so they stay unmarked and the next merge can tell them
    // apart again.
    SetProfileFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);
    for (auto& [pLocal, parentName] : locals) {
        // In the example above, Mine and Sub go below the new Sales. If the master has dropped
        // Sales, no parent is found and Mine is deleted.
        AtUserProfile* pParent = FindUserProfile(parentName);
        if (pParent != nullptr && pParent->AddChildProfile(pLocal))
            AddProfileTree(pLocal);
        else
            delete pLocal;
    }
    // Follows the loop so that the local classes are already in the tree.
    pClone->PropagateToChildren();
    // Replaces the stamps held so far; it does not add to them.
    m_stamps.Copy(pMaster->m_stamps);

    if (!activeName.IsEmpty()) {
        // The class was verified for this catalog before the merge.
        AtUserProfile* pFound = FindUserProfile(activeName);
        if (pFound == nullptr) {
            ZelMessageBoxById(IDS_CLASS_NOT_REACTIVATED, MB_ICONSTOP, activeName,
                              AtGetAdminEnvironment()->GetCurrentCatalogPath());
            // Unlike the earlier failures, this FALSE comes after the tree was replaced: the
            // merged classes stay and no class is active.
            return FALSE;
        }
        ActivateProfile(pFound);
    }
    return TRUE;
}

// ---- access entries ----

void AtCatalogAdmin::ClearAccessEntriesFor(AtNode* pItem, BOOL bOnlyWhenGone) {
    if (pItem == nullptr) return;
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    // With bOnlyWhenGone, an item whose ID the folder tree still holds keeps its entries. Its
    // children are visited all the same, as one of them may be gone.
    if (!bOnlyWhenGone || !pEnv->FolderTreeHolds(pItem->GetID())) {
        for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) {
            AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
            // Written only where the class is refused at present, so classes that already have
            // access get no needless entry.
            if (!p->IsPermittedInChain(pItem)) p->SetNodePermitted(pItem, TRUE);
            if (!p->CanSelectValuesInChain(pItem)) p->SetCanSelectValues(pItem, TRUE);
        }
    }
    CObList children;
    pEnv->GetFolderChildren(pItem, children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        ClearAccessEntriesFor(static_cast<AtNode*>(children.GetNext(pos)), bOnlyWhenGone);
}

void AtCatalogAdmin::ClearAccessEntries(AtNode* pItem) { ClearAccessEntriesFor(pItem, FALSE); }

// For items being dropped: entries of items still present in the folder tree are left alone.
void AtCatalogAdmin::PurgeAccessEntries(AtNode* pItem) { ClearAccessEntriesFor(pItem, TRUE); }

void AtCatalogAdmin::CopyAccessEntries(AtNode* pSource, AtNode* pCopy) {
    if (pSource == nullptr || pCopy == nullptr) return;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        // Only refusals are copied, and only those the class holds itself. One that comes from a
        // parent class is copied when the loop reaches that parent.
        if (!p->IsNodeOwnPermitted(pSource)) p->SetNodePermitted(pCopy, FALSE);
        if (!p->CanSelectOwnValues(pSource)) p->SetCanSelectValues(pCopy, FALSE);
    }
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    CObList sources, copies;
    pEnv->GetFolderChildren(pSource, sources);
    pEnv->GetFolderChildren(pCopy, copies);
    POSITION s = sources.GetHeadPosition();
    POSITION c = copies.GetHeadPosition();
    // Children are paired by position, so the copy must list them in the same order as the source.
    // The walk ends with the shorter list.
    while (s != nullptr && c != nullptr)
        CopyAccessEntries(static_cast<AtNode*>(sources.GetNext(s)), static_cast<AtNode*>(copies.GetNext(c)));
}

void AtCatalogAdmin::ClearMetaAccess(CObject* pMeta) {
    // The present permission is read before the call that clears the entry, so the second argument
    // is TRUE just where the object is refused now. The loop below does the same for the classes.
    m_settings.ClearMetaAccess(pMeta, !m_settings.IsMetaPermitted(pMeta));
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        p->ClearMetaAccess(pMeta, !p->IsMetaPermittedInChain(pMeta));
    }
}

void AtCatalogAdmin::ClearTableFilters(CObject* pMeta) {
    m_settings.ClearMetaAccess(pMeta, FALSE);
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;)
        AsProfile(m_profiles.GetNext(pos))->ClearMetaAccess(pMeta, FALSE);
}

void AtCatalogAdmin::CollectFiltersReferencing(CObList* pObjects, CObList* pResults) {
    m_settings.CollectFiltersReferencing(pObjects, pResults);
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;)
        AsProfile(m_profiles.GetNext(pos))->CollectFiltersReferencing(pObjects, pResults);
}

void AtCatalogAdmin::RemoveFiltersReferencing(CObList* pObjects) {
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;)
        AsProfile(m_profiles.GetNext(pos))->RemoveFiltersReferencing(pObjects);
}

// ---- storage ----

void AtCatalogAdmin::ValidateLoadedTree(MFCArchive& ar, size_t nMark) {
    std::set<CObject*> inList;
    BOOL bOk = TRUE;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr && bOk;) {
        CObject* p = m_profiles.GetNext(pos);
        // The insert fails for an object seen before, so a class listed twice is rejected. The
        // type test comes first because the code below casts without checking.
        bOk = p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtUserProfile)) && inList.insert(p).second;
    }
    AtUserProfile* pCreator = bOk ? GetCreatorProfile() : nullptr;
    // An empty list is valid; one with classes but no creator is not.
    if (bOk && !m_profiles.IsEmpty() && pCreator == nullptr) bOk = FALSE;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr && bOk;) {
        AtUserProfile* p = AsProfile(m_profiles.GetNext(pos));
        // Each class hangs below the creator, through parents that list it.
        int nSteps = 0;
        const AtUserProfile* pUp = p;
        // Climbs from the class to the top. Each parent must be in the list before its child list
        // is touched, which is why that test stands first. The step limit ends a cycle: with three
        // classes a sound climb takes at most two steps, so the fourth fails.
        while (bOk && pUp->GetParent() != nullptr) {
            const AtUserProfile* pParent = pUp->GetParent();
            bOk = inList.count(const_cast<AtUserProfile*>(pParent)) != 0 &&
                  pParent->GetChildList().Find(const_cast<AtUserProfile*>(pUp)) != nullptr &&
                  ++nSteps <= static_cast<int>(inList.size());
            pUp = pParent;
        }
        // A second class without a parent ends its climb at itself and fails here.
        bOk = bOk && pUp == pCreator;
        // The opposite direction: a listed child must be in m_profiles and name this class as its
        // parent.
        for (POSITION c = p->GetChildList().GetHeadPosition(); c != nullptr && bOk;) {
            CObject* pChild = p->GetChildList().GetNext(c);
            bOk = inList.count(pChild) != 0 && AsProfile(pChild)->GetParent() == p;
        }
    }
    if (bOk) {
        // The administration owns the creator class, which owns the others
        // through the child lists that claimed them: in a read whose every
        // object is claimed, it claims the creator. A creator some other
        // owner claimed stays that owner's: the administration keeps none.
        if (!ar.IsEveryObjectOwned()) return;
        if (pCreator != nullptr && ar.IsClaimed(pCreator)) {
            // Emptied before the throw, so that this object's destructor does not delete a creator
            // that belongs to another owner.
            m_profiles.RemoveAll();
            m_pActive = nullptr;
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        ar.ClaimOwnership(pCreator);
        return;
    }
    // Free each object once: the child lists cannot be trusted to own them.
    // Only what the list's read made goes: the lists may also name objects
    // read before it (this administration among them, still being read),
    // which belong elsewhere.
    const auto madeHere = [&](CObject* p) { return ar.IsLoadedSince(nMark, p) != FALSE; };
    std::set<CObject*> all;
    std::vector<CObject*> pending(inList.begin(), inList.end());
    // The first check stops at the first bad entry, so inList may lack the later ones; the whole
    // list is added to reach them too.
    for (POSITION pos = m_profiles.GetHeadPosition(); pos != nullptr;) pending.push_back(m_profiles.GetNext(pos));
    while (!pending.empty()) {
        CObject* p = pending.back();
        pending.pop_back();
        // Inserting into the set also ends the walk on cycles and shared children. An object of
        // another type made by this read is inserted as well and so gets freed, but it has no
        // child list to follow.
        if (p == nullptr || !madeHere(p) || !all.insert(p).second || !p->IsKindOf(RUNTIME_CLASS(AtUserProfile)))
            continue;
        for (POSITION c = AsProfile(p)->GetChildList().GetHeadPosition(); c != nullptr;)
            pending.push_back(AsProfile(p)->GetChildList().GetNext(c));
    }
    // Done for the whole set before the first delete; otherwise deleting a class would also delete
    // its children, which the loop below deletes again.
    for (CObject* p : all)
        if (p->IsKindOf(RUNTIME_CLASS(AtUserProfile))) AsProfile(p)->GetChildList().RemoveAll();
    for (CObject* p : all) {
        // The archive must drop its reference before the object goes, or it would keep a pointer
        // to freed memory.
        ar.ForgetObject(p);
        delete p;
    }
    m_profiles.RemoveAll();
    m_pActive = nullptr;
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

void AtCatalogAdmin::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    const CString catalogPath = pEnv->GetCurrentCatalogPath();
    if (ar.IsStoring()) {
        GetZelApp()->TraceCategory("FileIO", "AtCatalogAdmin::Serialize saving %s\n", static_cast<LPCTSTR>(catalogPath));
        // Set before the link is written below, so the stored link carries the path of the catalog
        // being saved.
        m_masterLink.SetBasePath(catalogPath);
        // The order of the fields from here on is the file format; the loading half has to read
        // them in the same order.
        SerializeObList(ar, m_profiles);
        m_settings.Serialize(ar);
        m_masterLink.Serialize(ar);
        ar.WriteWord(static_cast<WORD>(m_nDistributed));
        ar.WriteObject(m_pActive);
        ar.WriteWord(static_cast<WORD>(m_nAutomaticUpdate));
        ar.WriteWord(static_cast<WORD>(m_bCreatorLoggedOn ? 1 : 0));
        CallSerialize(ar, m_stamps);
        ar.WriteString(m_masterPath);
        // The active class was verified for this administration; a save under
        // another name keeps it for the new path.
        if (m_pActive != nullptr) {
            g_remembered.name = m_pActive->GetName();
            g_remembered.catalogKey = CurrentCatalogKey();
        }
        return;
    }

    GetZelApp()->TraceCategory("FileIO", "AtCatalogAdmin::Serialize loading %s\n", static_cast<LPCTSTR>(catalogPath));
    const WORD nVersion = StreamVersion();
    DeleteTree();
    // Taken before the list is read, so that objects made by this read can be told from those the
    // archive already held.
    const size_t nMark = ar.GetLoadMark();
    try {
        SerializeObList(ar, m_profiles);
        ValidateLoadedTree(ar, nMark);
    } catch (...) {
        // A read that frees what nobody claimed frees the classes the list
        // read: the administration keeps none of them.
        if (ar.IsEveryObjectOwned()) {
            m_profiles.RemoveAll();
            m_pActive = nullptr;
        }
        throw;
    }
    m_settings.Serialize(ar);
    if (nVersion >= ZEL_BUILD_MASTER_LINK) {
        m_masterLink.Serialize(ar);
    } else {
        // Older streams hold only the target path as a string, from which the link is rebuilt.
        CString target;
        ar.ReadString(target);
        m_masterLink.Clear();
        m_masterLink.SetTargetPathAsIs(target);
    }
    m_nDistributed = ar.ReadWord();
    // The stored active class is not used; a record that is not one of the
    // classes just read is a stray object and goes.
    CObject* pStoredActive = ReadTypedObject<AtUserProfile>(ar);
    // Deleted only if it is outside the tree, unclaimed by another owner and made since the mark.
    // Dropping one of these tests could free an object that is still in use.
    if (pStoredActive != nullptr && m_profiles.Find(pStoredActive) == nullptr && !ar.IsClaimed(pStoredActive) &&
        ar.IsLoadedSince(nMark, pStoredActive)) {
        ar.ForgetObject(pStoredActive);
        delete pStoredActive;
    }
    m_nAutomaticUpdate = ar.ReadWord();
    // Still has to be read, or the stamps that follow would start one word too early.
    ar.ReadWord();  // the stored logon flag is not used either
    // A stream too old to hold stamps leaves the array empty instead of keeping those from before
    // the load.
    m_stamps.RemoveAll();
    if (nVersion >= ZEL_BUILD_CATALOG_STAMPS) CallSerialize(ar, m_stamps);
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_MASTER_PATH)) {
        // Older files have no separate path, so it is derived from the link, which must have been
        // read by now. Looking it up may also move the link to where the master is found.
        const CString& path = GetMasterCatalogPath();
        m_masterPath = !path.IsEmpty() ? path : m_masterLink.GetTargetPath();
    } else {
        ar.ReadString(m_masterPath);
    }
    // Last, because it searches the finished tree by name.
    RestoreRememberedProfile();
}

void AtCatalogAdmin::UpdateNewHeader(CatalogSummary* pSummary) {
    if (pSummary == nullptr) return;
    pSummary->SetCatalogLink(&m_masterLink);
    pSummary->SetLastSavedAsPath(m_masterLink.GetBasePath());
    GetZelApp()->TraceCategory("Metafold", "AtCatAdmin::UpdateNewHeader LastSavedAsPath = %s\n",
                               static_cast<LPCTSTR>(m_masterLink.GetBasePath()));
}
