// The object behind an item of the dialogs' trees that mix kinds: a catalog
// node, a heading with its kind number, a metadata table, a join path, or
// any object that names itself, with the text the item shows. A node never
// owns what it wraps; whoever makes a node deletes it.
#pragma once

#include <string>

class AtMeta;
class AtNode;
class AtPath;

class CZelTreeNode {
public:
    // A heading of a tree: its text and kind number.
    struct Heading {
        std::string text;
        short nKind = 0;
    };

    CZelTreeNode() = default;
    explicit CZelTreeNode(AtNode* pNode);
    explicit CZelTreeNode(const Heading& heading);
    explicit CZelTreeNode(AtMeta* pTable);
    explicit CZelTreeNode(AtPath* pPath);
    CZelTreeNode(const CZelTreeNode&) = delete;
    CZelTreeNode& operator=(const CZelTreeNode&) = delete;

    bool IsCatalogNode() const { return m_pNode != nullptr; }
    bool IsHeading() const { return m_nHeadingKind != 0; }
    bool IsTable() const { return m_pTable != nullptr; }
    bool IsJoinPath() const { return m_pPath != nullptr; }

    AtNode* GetCatalogNode() const { return m_pNode; }
    short GetHeadingKind() const { return m_nHeadingKind; }
    AtMeta* GetTable() const { return m_pTable; }
    AtPath* GetJoinPath() const { return m_pPath; }
    const std::string& GetText() const { return m_text; }

private:
    AtNode* m_pNode = nullptr;
    short m_nHeadingKind = 0;
    AtMeta* m_pTable = nullptr;
    AtPath* m_pPath = nullptr;
    std::string m_text;
};
