// The name dialog of the catalog Tables dialog on the toolkit, over
// dialogs/catalog/model/NameEntry.h: the name of a metadata node (a local
// level's folder chosen with Browse) and a table's alias. Run through the
// modal runner by the name "name-entry" (its folder browser:
// "folder-picker").
#pragma once

#include "CString.h"

class IWxModalRunner;
class MetaTreeNode;
class wxWindow;

#include "catalog/metareader/MetaTreeNode.h"

enum NameEntryControlId {
    kNameEntryNameId = 10795,
    kNameEntryAliasId = 10796,
    kNameEntryAliasLabelId = 10797,
    kNameEntryWideNameId = 10798,
    kNameEntryBrowseId = 10799,
};

// OK: rName holds the full name and rAlias the alias (unchanged for a node
// without one).
bool RunNameEntry(wxWindow* pParent, IWxModalRunner& runner, MetaTreeNode& node, const MetaNodeList* pTopLevel,
                  CString& rName, CString& rAlias);
