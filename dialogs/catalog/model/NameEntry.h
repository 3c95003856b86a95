// The name dialog of the catalog Tables dialog without its window: the name
// of one node of the metadata tree (a database, a qualification level, a
// table or a column) and, for a table with an alias, its alias. A table of a
// local level keeps its folder: only its file's name is edited. OK refuses a
// blank name or alias and a key (the alias when given, else the name) that
// a sibling carries already, letter case counting; a folder level of local
// snapshot tables asks before a folder without such files, or one that does
// not exist, is taken.
#pragma once

#include "CString.h"
#include "catalog/metareader/MetaTreeNode.h"
#include "wintypes.h"

namespace catdlg {

enum NameEntryOutcome {
    NAME_ENTRY_ACCEPTED = 0,
    NAME_ENTRY_REFUSED = 1,  // message with rInsert; the dialog stays open
    NAME_ENTRY_ASK = 2,      // a yes/no question with rInsert; Yes accepts
};

class NameEntry {
public:
    // topLevel: the nodes without parent, the siblings of such a node.
    NameEntry(MetaTreeNode& node, const MetaNodeList* pTopLevel);

    const CString& EditablePart() const { return m_editable; }
    const CString& Prefix() const { return m_prefix; }
    BOOL HasAlias() const { return m_bHasAlias; }
    const CString& Alias() const { return m_alias; }
    // The folder browse button: a level of local snapshot tables.
    BOOL IsFolderLevel() const { return m_node.GetKind() == META_KIND_LOCAL_FOLDER; }
    // The second of the two name edits (a top node that is no folder level).
    BOOL UsesWideNameEdit() const { return m_bWideEdit; }

    // OK with the edited texts: the outcome, and the message (or question)
    // with its insert. After NAME_ENTRY_ACCEPTED (or Yes to NAME_ENTRY_ASK)
    // GetName and GetAlias give what the caller writes.
    int Accept(const CString& edited, const CString& alias, UINT& rnMessage, CString& rInsert);
    const CString& GetName() const { return m_name; }
    // Null when the node has no alias.
    const CString* GetAlias() const { return m_bHasAlias ? &m_alias : nullptr; }

private:
    MetaTreeNode& m_node;
    const MetaNodeList* m_pTopLevel;
    CString m_prefix;
    CString m_editable;
    CString m_alias;
    CString m_name;
    BOOL m_bHasAlias = FALSE;
    BOOL m_bWideEdit = FALSE;
};

// Whether the folder holds a local snapshot table (a file of the local
// table extension whose table stream is readable).
BOOL FolderHoldsSnapshotTables(const CString& folder);

}  // namespace catdlg
