/*
 * Turns a flat list of title entries into a tree of named nodes. BuildTree chooses a text for each
 * entry and either hangs it under the root whole or splits it with Tokens and walks down through
 * FindOrAddChild. Since a node is only shared with the entry just before it, the order of the
 * entries decides the shape of the tree.
 */
#include "NamedTree.h"

#include "Exceptions.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <memory>
#include <new>
#include <string>

namespace {

// Runs of separators count as one and give no empty tokens: with "|" as separator, "|A||B|" yields
// "A" and "B".
std::vector<CString> Tokens(const CString& text, std::string_view separators) {
    std::vector<CString> tokens;
    std::string_view v = text.View();
    size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && separators.find(v[i]) != std::string_view::npos) ++i;
        size_t start = i;
        while (i < v.size() && separators.find(v[i]) == std::string_view::npos) ++i;
        if (i > start) tokens.emplace_back(v.substr(start, i - start));
    }
    return tokens;
}

}  // namespace

NamedTreeNode::NamedTreeNode() = default;

NamedTreeNode::NamedTreeNode(const char* lpszName, NamedTreeNode* pParent) : m_name(lpszName), m_pParent(pParent) {}

NamedTreeNode::~NamedTreeNode() {
    // GetNext moves pos on before the child is deleted. The list holds untyped pointers, so the
    // nodes must be deleted here.
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        delete static_cast<NamedTreeNode*>(m_children.GetNext(pos));
    m_children.RemoveAll();
}

NamedTreeNode* NamedTreeNode::FindChild(const char* lpszName) const {
    if (m_children.IsEmpty()) return nullptr;
    auto* pLast = static_cast<NamedTreeNode*>(m_children.GetTail());
    return pLast->m_name == CString(lpszName) ? pLast : nullptr;
}

NamedTreeNode* NamedTreeNode::FindOrAddChild(const char* lpszName, BOOL bAlwaysAdd) {
    if (!bAlwaysAdd) {
        if (NamedTreeNode* pFound = FindChild(lpszName)) return pFound;
    }
    // The unique_ptr keeps hold of the child until AddTail has succeeded, so an exception there
    // does not leak it.
    auto pChild = std::make_unique<NamedTreeNode>(lpszName, this);
    m_children.AddTail(pChild.get());
    return pChild.release();
}

NamedTreeNode* NamedTreeBuilder::BuildTree(const std::vector<const INamedTreeTitleEntry*>& entries) const {
    std::unique_ptr<NamedTreeNode> root(new (std::nothrow) NamedTreeNode());
    if (!root) return nullptr;
    try {
        const std::string_view separators(ZelGetString(IDS_TITLE_SEPARATORS));
        for (const INamedTreeTitleEntry* pEntry : entries) {
            if (pEntry == nullptr) continue;
            const BOOL bMediator = pEntry->HasColumnMediator();
            const DWORD flags = bMediator ? pEntry->GetMediatorFlags() : 0;
            CString text;
            if (bMediator && flags != 0) text = pEntry->GetMediatorColumnText();
            if (text.IsEmpty()) text = pEntry->GetTitleText();

            if (bMediator && pEntry->IsMediatorBound() && (flags != 0 || pEntry->GetFormatRole() != 0)) {
                std::vector<CString> tokens = Tokens(text, separators);
                // Only the last token forces a new node: "Sales|East" then "Sales|West" gives one
                // "Sales" with two children, and a repeated "Sales|East" adds a second "East". A
                // text without tokens adds nothing.
                NamedTreeNode* pNode = root.get();
                for (size_t i = 0; i < tokens.size(); ++i)
                    pNode = pNode->FindOrAddChild(tokens[i], i + 1 == tokens.size());
            } else {
                root->FindOrAddChild(text, TRUE);
            }
        }
    } catch (const std::bad_alloc&) {
        // The root's unique_ptr frees the partly built tree here.
        return nullptr;
    } catch (CMemoryException&) {
        return nullptr;
    }
    return root.release();
}
