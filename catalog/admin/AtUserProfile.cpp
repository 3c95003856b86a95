/*
 * Links user classes into a tree, with an owning child list going down and a plain parent pointer
 * going up, and stores each class with its password text. Restrictions work in two ways: merged
 * settings are pushed down the subtree when a child is added or a propagation is asked for, while
 * the chain queries walk up the parent pointers at the moment of the question. The password text
 * can only be read together with m_form, which says whether it is a hash or which mask covers it.
 */
#include "AtUserProfile.h"

#include "AtExpr.h"
#include "BuildGates.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelAutomationLinks.h"
#include "ZelPasswordHash.h"
#include "ZelSecurityCodes.h"

#include <string>

IMPLEMENT_SERIAL(AtUserProfile, AtCatalogSettings, 0)

namespace {
// Bit of the stored option word that marks a hashed password.
constexpr WORD kHashedPasswordBit = 0x8000;
// Chains longer than this come only from damaged trees.
constexpr int kMaxChain = 100000;

// The salted hash of a non-empty password, by the security service's
// hashing. A password it refuses (longer than it takes) is an invalid
// argument; hashing that cannot run, a memory failure.
CString HashPassword(const char* lpszPassword) {
    std::string hash;
    const int rc = ZelHashPassword(lpszPassword, hash);
    if (rc == ZEL_AS_BAD_ARGUMENT) AfxThrowInvalidArgException();
    if (rc != ZEL_AS_OK) AfxThrowMemoryException();
    return CString(hash.c_str());
}
}  // namespace

AtUserProfile::AtUserProfile(const char* lpszName, const char* lpszPassword) {
    if (lpszName != nullptr) m_name = lpszName;
    SetPassword(lpszPassword);
}

AtUserProfile::~AtUserProfile() {
    // Automation clients' wrappers of the class are cut off first.
    ZelDropAutomationWrappers(this);
    // Each delete runs this destructor again for the child, so the whole subtree goes. A child
    // does not take itself out of its parent's list, so a class to be deleted on its own must
    // first be detached with RemoveChildProfile, or it would be deleted here a second time.
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        delete static_cast<AtUserProfile*>(m_children.GetNext(pos));
    m_children.RemoveAll();
}

// Several bits may be passed at once; the others keep their state. Only the low 15 bits survive a
// save, because Serialize uses bit 0x8000 for the password form.
void AtUserProfile::SetFlags(DWORD dwBits, BOOL bSet) {
    if (bSet)
        m_dwOptions |= dwBits;
    else
        m_dwOptions &= ~dwBits;
}

void AtUserProfile::SetPassword(const char* lpszPassword) {
    m_form = AT_SECRET_PROTECTED;
    if (lpszPassword == nullptr || *lpszPassword == '\0')
        m_password.Empty();
    else
        m_password = HashPassword(lpszPassword);
}

BOOL AtUserProfile::VerifyPassword(const char* lpszPassword) const {
    if (m_password.IsEmpty()) return TRUE;
    if (m_form == AT_SECRET_PROTECTED)
        return ZelVerifyPassword(std::string(m_password), lpszPassword != nullptr ? lpszPassword : "");
    // A masked text is unmasked and compared as plain text; a null argument counts as an empty
    // one.
    return AtSecretsEqual(AtMaskSecret(m_password, m_form), CString(lpszPassword != nullptr ? lpszPassword : ""));
}

// The argument is the possible ancestor. The step cap ends the walk even if damaged parent links
// form a loop.
BOOL AtUserProfile::IsSameOrDescendantOf(const AtUserProfile* pClass) const {
    if (pClass == nullptr) return FALSE;
    int n = 0;
    for (const AtUserProfile* p = this; p != nullptr && n < kMaxChain; p = p->m_pParent, ++n)
        if (p == pClass) return TRUE;
    return FALSE;
}

BOOL AtUserProfile::AddChildProfile(AtUserProfile* pChild) {
    // Find looks only at direct children; the walk below covers the rest. With A over B over C,
    // C.AddChildProfile(A) visits C, B and A, finds A and refuses, which keeps the tree free of
    // loops.
    if (pChild == nullptr || m_children.Find(pChild) != nullptr) return FALSE;
    // A class cannot become a child of itself or of its own subtree.
    if (IsSameOrDescendantOf(pChild)) return FALSE;
    pChild->m_pParent = this;
    m_children.AddTail(pChild);
    pChild->ApplyParentRestrictions(this);
    return TRUE;
}

// The child is detached, not deleted, so ownership passes to the caller. Restrictions already
// merged into it stay.
BOOL AtUserProfile::RemoveChildProfile(AtUserProfile* pChild) {
    if (pChild == nullptr) return FALSE;
    POSITION pos = m_children.Find(pChild);
    if (pos == nullptr) return FALSE;
    m_children.RemoveAt(pos);
    pChild->m_pParent = nullptr;
    return TRUE;
}

void AtUserProfile::PropagateToChildren() {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<AtUserProfile*>(m_children.GetNext(pos))->ApplyParentRestrictions(this);
}

void AtUserProfile::ApplyParentRestrictions(AtCatalogSettings* pParent) {
    // The merge must come before the propagation: grandchildren take their limits from this class,
    // and would otherwise receive its state from before the merge.
    AtCatalogSettings::ApplyParentRestrictions(pParent);
    PropagateToChildren();
}

// Asks this class first and stops at the first FALSE, so an ancestor can only narrow the answer. A
// visitor that must reach the whole chain has to return TRUE every time.
template <class F>
BOOL AtUserProfile::AllInChain(F f) const {
    int n = 0;
    for (const AtUserProfile* p = this; p != nullptr && n < kMaxChain; p = p->m_pParent, ++n)
        if (!f(*p)) return FALSE;
    return TRUE;
}

BOOL AtUserProfile::IsPermittedInChain(const AtNode* pNode) const {
    return AllInChain([pNode](const AtUserProfile& p) { return p.IsNodePermitted(pNode); });
}

BOOL AtUserProfile::IsOwnPermittedInChain(const AtNode* pNode) const {
    return AllInChain([pNode](const AtUserProfile& p) { return p.IsNodeOwnPermitted(pNode); });
}

BOOL AtUserProfile::CanSelectValuesInChain(const AtNode* pNode) const {
    return AllInChain([pNode](const AtUserProfile& p) { return p.CanSelectValues(pNode); });
}

BOOL AtUserProfile::CanSelectOwnValuesInChain(const AtNode* pNode) const {
    return AllInChain([pNode](const AtUserProfile& p) { return p.CanSelectOwnValues(pNode); });
}

BOOL AtUserProfile::IsMetaPermittedInChain(CObject* pMeta) const {
    return AllInChain([pMeta](const AtUserProfile& p) { return p.IsMetaPermitted(pMeta); });
}

void AtUserProfile::CollectTableFiltersInChain(CObject* pTable, CObList& rResult) const {
    AllInChain([&](const AtUserProfile& p) {
        if (AtExpr* pExpr = p.GetTableFilter(pTable)) rResult.AddTail(pExpr);
        return TRUE;
    });
}

// Has its own loop because AllInChain is const and hands out const classes, while this one passes
// modifiable ones.
void AtUserProfile::CollectDeniedColumnsInChain(CObList& rResult) {
    int n = 0;
    for (AtUserProfile* p = this; p != nullptr && n < kMaxChain; p = p->m_pParent, ++n) p->CollectDeniedColumns(rResult);
}

void AtUserProfile::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);  // a referenced object: the root part counts the load
    AtCatalogSettings::Serialize(ar);
    if (ar.IsStoring()) {
        // Older forms become the hash now (the plain text exists only for
        // this moment).
        if (m_form != AT_SECRET_PROTECTED && !m_password.IsEmpty()) {
            CString plain = AtMaskSecret(m_password, m_form);
            m_password = HashPassword(plain);
            plain = CString();
        }
        m_form = AT_SECRET_PROTECTED;
        ar.WriteString(m_name);
        ar.WriteString(m_password);
        ar.WriteObject(m_pParent);
        // For example, option 0x1 with a password is stored as 0x8001. Without a password the bit
        // stays clear and the class loads with a masked form, which has no effect because an empty
        // text is tested before the form is used.
        ar.WriteWord(static_cast<WORD>((m_dwOptions & 0x7FFF) | (m_password.IsEmpty() ? 0 : kHashedPasswordBit)));
        SerializeObList(ar, m_children);
    } else {
        ar.ReadString(m_name);
        ar.ReadString(m_password);
        m_pParent = ReadTypedObject<AtUserProfile>(ar);
        const WORD wOptions = ar.ReadWord();
        m_dwOptions = wOptions & 0x7FFF;
        if (wOptions & kHashedPasswordBit)
            m_form = AT_SECRET_PROTECTED;
        else
            m_form = IsFileBuildOlderThan(ar, ZEL_BUILD_CURRENT_MASK) ? AT_SECRET_MASKED_OLD : AT_SECRET_MASKED_CURRENT;
        m_children.RemoveAll();
        SerializeObList(ar, m_children, TRUE);
        // Every element must be a class; anything else is a damaged stream.
        for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
            CObject* pChild = m_children.GetNext(pos);
            if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(AtUserProfile))) {
                // The list is emptied before the throw so that the destructor does not delete a
                // foreign object as if it were a user class.
                m_children.RemoveAll();
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
            }
        }
    }
}
