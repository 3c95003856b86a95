// A hierarchical list over a tree of named nodes, for the tests of the list
// and of its window: the children of the (invisible) root are the list's
// top objects; a node draws its own cells, or without them 0 / 1 (a closed
// or open node with children) and 2 (a leaf).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "controls/model/HierListModel.h"

struct TestNode {
    explicit TestNode(std::string text, std::vector<int> pictures = {})
        : name(std::move(text)), cells(std::move(pictures)) {}
    std::string name;
    std::vector<int> cells;
    TestNode* pParent = nullptr;
    std::vector<TestNode*> children;

    void Attach(TestNode& child) {
        child.pParent = this;
        children.push_back(&child);
    }
};

class TestNodeList : public HierListModel {
public:
    TestNodeList(TestNode& root, bool multi) : HierListModel(multi), m_root(root) {}
    void* GetParentObject(void* p) const override {
        TestNode* pParent = static_cast<TestNode*>(p)->pParent;
        return pParent == &m_root ? nullptr : pParent;
    }
    std::string GetObjectText(void* p) const override { return static_cast<TestNode*>(p)->name; }
    bool IsExpandable(void* p) const override { return !static_cast<TestNode*>(p)->children.empty(); }
    void FillChildren(void* p) override {
        for (TestNode* pChild : (p != nullptr ? static_cast<TestNode*>(p) : &m_root)->children) AddObject(pChild, false);
    }
    void GetObjectImages(void* p, bool open, std::vector<int>& images) const override {
        const TestNode& node = *static_cast<TestNode*>(p);
        if (!node.cells.empty()) images = node.cells;
        else images.push_back(IsExpandable(p) ? (open ? 1 : 0) : 2);
    }

private:
    TestNode& m_root;
};
