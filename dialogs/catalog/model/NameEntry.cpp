/*
 * Edits the name of one tree node on copies. The constructor splits the name into a fixed prefix
 * and an editable part; Accept joins them again, compares the result with the siblings and keeps
 * it. The node itself is not written here: the caller reads the accepted texts from the getters.
 * For a folder level Accept also looks at the disk and may answer with a question instead of plain
 * acceptance.
 */
#include "NameEntry.h"

#include <filesystem>

#include "PathUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "data/snapfile/SnapshotFileReader.h"

namespace fs = std::filesystem;

namespace catdlg {

namespace {

// The message of a clash with a sibling, by the sibling's kind.
UINT ClashMessage(const MetaTreeNode& other) {
    // Tested before the kind, so a clash with an aliased table is reported as a used alias and not
    // as a used table name.
    if (other.HasAlias()) return IDS_NAME_ENTRY_ALIAS_USED;
    switch (other.GetKind()) {
    case META_KIND_DATABASE: return IDS_NAME_ENTRY_DATABASE_USED;
    case META_KIND_LOCAL_DATABASE:
    case META_KIND_LOCAL_FOLDER:
    case META_KIND_SCHEMA:
    case META_KIND_LEVEL:
    case META_KIND_CATALOG: return IDS_NAME_ENTRY_LEVEL_USED;
    case META_KIND_TABLE: return IDS_NAME_ENTRY_TABLE_USED;
    case META_KIND_COLUMN: return IDS_NAME_ENTRY_COLUMN_USED;
    default: return IDS_NAME_ENTRY_NAME_USED;
    }
}

}  // namespace

NameEntry::NameEntry(MetaTreeNode& node, const MetaNodeList* pTopLevel) : m_node(node), m_pTopLevel(pTopLevel) {
    m_name = node.GetName();
    m_editable = m_name;
    const MetaTreeNode* pParent = node.GetParent();
    if (node.GetKind() == META_KIND_TABLE && node.IsTableOfLevel()) {
        // The name is the table file's path: its folder stays.
        const fs::path path(m_name.GetString());
        if (path.has_parent_path()) {
            // Joining with an empty name leaves a separator at the end, so that Accept can simply
            // put prefix and file name together: "/data/sales.x" gives the prefix "/data/" and the
            // editable part "sales.x".
            m_prefix = (path.parent_path() / "").string().c_str();
            m_editable = path.filename().string().c_str();
        }
    }
    m_bHasAlias = node.HasAlias();
    if (m_bHasAlias) node.GetAlias(m_alias);
    m_bWideEdit = pParent == nullptr && node.GetKind() != META_KIND_LOCAL_FOLDER;
}

int NameEntry::Accept(const CString& edited, const CString& alias, UINT& rnMessage, CString& rInsert) {
    rInsert.Empty();
    CString part = edited;
    part.Trim();
    if (part.IsEmpty()) {
        rnMessage = IDS_NAME_ENTRY_EMPTY;
        return NAME_ENTRY_REFUSED;
    }
    CString newAlias = alias;
    newAlias.Trim();
    if (m_bHasAlias && newAlias.IsEmpty()) {
        rnMessage = IDS_NAME_ENTRY_ALIAS_EMPTY;
        return NAME_ENTRY_REFUSED;
    }
    const CString name = m_prefix + part;
    const CString key = m_bHasAlias ? newAlias : name;
    // A node without a parent has its siblings in the top-level list; that list may be null, and
    // then no clash is looked for.
    const MetaNodeList* pSiblings = m_node.GetParent() != nullptr ? m_node.GetParent()->PeekChildren() : m_pTopLevel;
    if (pSiblings != nullptr) {
        for (const auto& pOther : *pSiblings) {
            // The node would clash with itself when its name is left unchanged, and a removed
            // sibling no longer occupies its name.
            if (pOther.get() == &m_node || pOther->IsRemoved()) continue;
            if (pOther->GetMatchName() == key) {
                rnMessage = ClashMessage(*pOther);
                rInsert = key;
                return NAME_ENTRY_REFUSED;
            }
        }
    }
    // Stored ahead of the folder checks, because after a Yes to their question the caller reads
    // the getters without calling Accept again.
    m_name = name;
    if (m_bHasAlias) m_alias = newAlias;
    if (!IsFolderLevel()) return NAME_ENTRY_ACCEPTED;
    rInsert = name;
    if (!DirectoryExists(name)) {
        rnMessage = IDS_NAME_ENTRY_FOLDER_MISSING;
        return NAME_ENTRY_ASK;
    }
    if (FolderHoldsSnapshotTables(name)) return NAME_ENTRY_ACCEPTED;
    rnMessage = IDS_NAME_ENTRY_FOLDER_WITHOUT_TABLES;
    return NAME_ENTRY_ASK;
}

BOOL FolderHoldsSnapshotTables(const CString& folder) {
    const std::string extension = std::string(".") + ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    std::error_code ec;
    for (fs::directory_iterator it(folder.GetString(), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps one unreadable entry from ending the loop, which stops on
        // ec. A folder that cannot be opened sets ec at once and gives FALSE.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        if (strcasecmp(it->path().extension().string().c_str(), extension.c_str()) != 0) continue;
        if (SnapshotFileHasValidDataStream(it->path().string().c_str())) return TRUE;
    }
    return FALSE;
}

}  // namespace catdlg
