/*
 * Feeds two hierarchical lists from trees that are owned elsewhere: one from the metadata reader's
 * records, the other from a node list returned by a callback. The entries are untyped pointers to
 * the records or nodes themselves, so those must outlive the entries made from them. Both models
 * filter a level first (Listed, ListedChildren) and hand what is left to AddObject; Refill lists
 * the top and FillChildren the members below one entry. Texts, images and parents are read from
 * the object on each call.
 */
#include "controls/model/MetaNodeListModels.h"

#include "controls/model/MetaListModels.h"

namespace {

// The cast is unchecked, so only pointers that were added as a MetaRecord may come back through
// it.
MetaRecord* Record(void* pObject) { return static_cast<MetaRecord*>(pObject); }
// Null passes through as null, which lets MetaDestListModel::FillChildren(nullptr) reach the top
// list.
MetaTreeNode* Node(void* pObject) { return static_cast<MetaTreeNode*>(pObject); }

}  // namespace

// ---- MetaListModel ---------------------------------------------------------------------

MetaListModel::MetaListModel(MetaDataReader& reader) : HierListModel(true), m_reader(reader) {}

std::vector<MetaRecord*> MetaListModel::Listed(const MetaRecordList* pList) {
    std::vector<MetaRecord*> records;
    // A null list counts as an empty level, so callers pass the reader's answer on without a test.
    if (pList == nullptr) return records;
    for (const auto& p : *pList)
        if (p->dwSkip == 0) records.push_back(p.get());
    return records;
}

void* MetaListModel::GetParentObject(void* pObject) const { return MetaDataReader::ParentOf(Record(pObject)); }

std::string MetaListModel::GetObjectText(void* pObject) const {
    return std::string(MetaDataReader::DisplayNameOf(Record(pObject)));
}

// Decided by kind alone, without asking the reader for children, so an entry can be expandable and
// still open to nothing.
bool MetaListModel::IsExpandable(void* pObject) const { return Record(pObject)->kind != META_KIND_COLUMN; }

void MetaListModel::FillChildren(void* pObject) {
    const MetaRecordList* pList = pObject != nullptr ? m_reader.ChildrenOf(Record(pObject)) : m_reader.GetTopRecords();
    for (MetaRecord* pRecord : Listed(pList)) AddObject(pRecord, false);
}

void MetaListModel::Refill() {
    std::vector<MetaRecord*> records = Listed(m_reader.GetTopRecords());
    // The stepped-through records stay listed, open, so the path shows.
    while (records.size() == 1 && records.front()->kind != META_KIND_TABLE && IsExpandable(records.front())) {
        // The children are read before the record is listed: if there are none to show, the loop
        // ends and the record is listed closed below. One catalog holding one schema with three
        // tables gives five entries: catalog and schema open, then the three tables closed.
        std::vector<MetaRecord*> children = Listed(m_reader.ChildrenOf(records.front()));
        if (children.empty()) break;
        AddObject(records.front(), true);
        records = std::move(children);
    }
    for (MetaRecord* pRecord : records) AddObject(pRecord, false);
}

void MetaListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    const MetaRecord* pRecord = Record(pObject);
    switch (pRecord->kind) {
        case META_KIND_CATALOG: images.push_back(kCellLevel); break;
        case META_KIND_SCHEMA: images.push_back(kCellSchemaLevel); break;
        case META_KIND_TABLE: images.push_back(kCellTable); break;
        // Any kind not named above is drawn as a column.
        default:
            images.push_back(kCellColumn);
            if (pRecord->dwKey != 0) images.push_back(kCellKeyMark);
            break;
    }
}

int MetaListModel::GetItemKind(int index) const {
    const MetaRecord* pRecord = GetItemRecord(index);
    return pRecord != nullptr ? pRecord->kind : 0;
}

std::vector<MetaRecord*> MetaListModel::GetSelectedRecords() const {
    std::vector<MetaRecord*> records;
    for (int index : GetSelectedIndices()) records.push_back(GetItemRecord(index));
    return records;
}

// ---- MetaDestListModel -----------------------------------------------------------------

MetaDestListModel::MetaDestListModel(bool multiSelect, MetaDestTextMode mode, TopSource topSource)
    : HierListModel(multiSelect),
      m_mode(mode),
      m_keyMarks(mode == META_DEST_NAMES),
      m_tablesExpandable(mode == META_DEST_NAMES),
      m_topSource(std::move(topSource)) {}

// Refill, FillChildren and IsExpandable all take their nodes from here, so a node whose children
// are all removed or left out is not shown as expandable.
std::vector<MetaTreeNode*> MetaDestListModel::ListedChildren(MetaTreeNode* pNode) const {
    std::vector<MetaTreeNode*> nodes;
    const MetaNodeList* pList = pNode != nullptr ? pNode->GetChildren() : Top();
    if (pList == nullptr) return nodes;
    for (const auto& p : *pList) {
        if (p->IsRemoved()) continue;
        // Tables of local files take no qualification.
        const int nKind = p->GetKind();
        // The node is left out with everything below it, because its children are reached only by
        // opening it.
        if (m_mode == META_DEST_QUALIFIED && (nKind == META_KIND_LOCAL_DATABASE || nKind == META_KIND_LOCAL_FOLDER))
            continue;
        nodes.push_back(p.get());
    }
    return nodes;
}

void* MetaDestListModel::GetParentObject(void* pObject) const { return Node(pObject)->GetParent(); }

std::string MetaDestListModel::GetObjectText(void* pObject) const {
    const MetaTreeNode* pNode = Node(pObject);
    CString text;
    switch (m_mode) {
        case META_DEST_QUALIFIED: pNode->GetQualifiedDisplayName(text); break;
        case META_DEST_WEIGHTED: pNode->GetWeightedDisplayName(text); break;
        default: pNode->GetDisplayName(text); break;
    }
    return std::string(text);
}

bool MetaDestListModel::IsExpandable(void* pObject) const {
    MetaTreeNode* pNode = Node(pObject);
    const int nKind = pNode->GetKind();
    if (nKind == META_KIND_COLUMN) return false;
    // Outside META_DEST_NAMES a table is a leaf even when it has columns.
    if (nKind == META_KIND_TABLE && !m_tablesExpandable) return false;
    return !ListedChildren(pNode).empty();
}

void MetaDestListModel::FillChildren(void* pObject) {
    for (MetaTreeNode* pNode : ListedChildren(Node(pObject))) AddObject(pNode, false);
}

void MetaDestListModel::Refill() {
    std::vector<MetaTreeNode*> nodes = ListedChildren(nullptr);
    // The stepped-through nodes stay listed, open, so the path shows.
    while (nodes.size() == 1 && nodes.front()->GetKind() != META_KIND_TABLE && IsExpandable(nodes.front())) {
        // IsExpandable has already found listed children here, so the next level is not empty and
        // needs no test like the one in MetaListModel::Refill.
        AddObject(nodes.front(), true);
        nodes = ListedChildren(nodes.front());
    }
    for (MetaTreeNode* pNode : nodes) AddObject(pNode, false);
}

// The cell of the kind comes first and the marks follow. With key marks on, a key column that was
// not found yields kCellColumn, kCellKeyMark, kCellNodeNotFoundMark.
void MetaDestListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    const MetaTreeNode* pNode = Node(pObject);
    const int nKind = pNode->GetKind();
    switch (nKind) {
        case META_KIND_DATABASE: images.push_back(kCellDatabase); break;
        case META_KIND_CATALOG: images.push_back(kCellLevel); break;
        case META_KIND_SCHEMA:
        case META_KIND_LEVEL: images.push_back(kCellSchemaLevel); break;
        case META_KIND_TABLE: images.push_back(kCellTable); break;
        case META_KIND_COLUMN:
            images.push_back(kCellColumn);
            if (m_keyMarks && pNode->IsKey() != 0) images.push_back(kCellKeyMark);
            break;
        case META_KIND_LOCAL_DATABASE:
        case META_KIND_LOCAL_FOLDER: images.push_back(kCellFileLevel); break;
        // Other kinds get no cell of their own but can still get the mark below.
        default: break;
    }
    // Checked against the database and not found there.
    if (pNode->GetValid() == 0) images.push_back(nKind == META_KIND_TABLE ? kCellTableNotFoundMark : kCellNodeNotFoundMark);
}

int MetaDestListModel::GetItemKind(int index) const {
    const MetaTreeNode* pNode = GetItemNode(index);
    return pNode != nullptr ? pNode->GetKind() : 0;
}

std::vector<MetaTreeNode*> MetaDestListModel::GetSelectedNodes() const {
    std::vector<MetaTreeNode*> nodes;
    // A single-selection list is read through its current entry, where a negative index means
    // none, so the result holds at most one node.
    if (!IsMultiSelect()) {
        if (GetCurSel() >= 0) nodes.push_back(GetItemNode(GetCurSel()));
        return nodes;
    }
    for (int index : GetSelectedIndices()) nodes.push_back(GetItemNode(index));
    return nodes;
}
