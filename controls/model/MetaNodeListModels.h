// The two lists of the catalog's Tables dialog, without a window: what the
// database offers (the metadata reader's records, fetched as entries open)
// and the catalog's side (the dialog's tree of metadata nodes, with the
// nodes marked removed left out). A dialog puts one into a HierListBox
// (controls/HierListBox.h).
//
// Both skip levels that offer no choice at the top: while a level holds
// exactly one member that is not a table, they step into it and list it as
// an open entry, so the path shows above the level reached.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/model/HierListModel.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/metareader/MetaTreeNode.h"

// The database side: the reader's records (catalogs left out by the
// retrieval are not listed).
class MetaListModel : public HierListModel {
public:
    explicit MetaListModel(MetaDataReader& reader);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;
    void Refill() override;

    int GetItemKind(int index) const;
    MetaRecord* GetItemRecord(int index) const { return static_cast<MetaRecord*>(GetItemObject(index)); }
    // The records of the selected entries, in order (empty when none is).
    std::vector<MetaRecord*> GetSelectedRecords() const;

private:
    // The listed records of the list (none: the reader's top list).
    static std::vector<MetaRecord*> Listed(const MetaRecordList* pList);
    MetaDataReader& m_reader;
};

// How the catalog side names its entries.
enum MetaDestTextMode : int {
    META_DEST_NAMES = 0,           // the edit page: key marks, tables open on their columns
    META_DEST_QUALIFIED = 1,       // the qualification page: "(level.table)" after tables
    META_DEST_WEIGHTED = 2,        // the weight page: "   (weight)" after tables
};

// The catalog side: the node tree's live nodes. The top list is the
// model's (not owned) and may be replaced while the list lives.
class MetaDestListModel : public HierListModel {
public:
    using TopSource = std::function<MetaNodeList*()>;
    MetaDestListModel(bool multiSelect, MetaDestTextMode mode, TopSource topSource);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;
    void Refill() override;

    MetaDestTextMode GetTextMode() const { return m_mode; }
    int GetItemKind(int index) const;
    MetaTreeNode* GetItemNode(int index) const { return static_cast<MetaTreeNode*>(GetItemObject(index)); }
    // The nodes of the selected entries, in order.
    std::vector<MetaTreeNode*> GetSelectedNodes() const;
    // The live children of a node (null: the top list) this list shows.
    std::vector<MetaTreeNode*> ListedChildren(MetaTreeNode* pNode) const;

private:
    MetaNodeList* Top() const { return m_topSource ? m_topSource() : nullptr; }
    MetaDestTextMode m_mode;
    bool m_keyMarks;
    bool m_tablesExpandable;
    TopSource m_topSource;
};
