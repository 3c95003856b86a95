// What the report-object tests share: fakes of what the objects reach
// outside their library (the application's styles and preferences, the
// report frame at the root with its name index and layout mode, the view),
// a frame kind that holds a plain list of children, and a conditional
// format whose condition and style a test sets.
#pragma once

#include "layout/model/AtFrame.h"
#include "layout/model/ReportConditionalFormat.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/ZVStyle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace laytest {

// The application side: named styles, the styles used by conditions, the
// preferences' defaults (distinct from the constructors' defaults so that
// tests can tell them apart).
class FakeServices : public ReportLayoutServices {
public:
    FakeServices() : m_scope(this) {
        objectBorder.SetAll(1, 0x000001);
        objectPattern.Set(1, 0x000002, 0x000003);
        rectangleBorder.SetAll(2, 0x000004);
        rectanglePattern.Set(2, 0x000005, 0x000006);
    }
    ZVStyle* FindStyle(const CString& name) override {
        auto it = styles.find(name.GetString());
        return it != styles.end() ? it->second.get() : nullptr;
    }
    void ClearConditionStyles() override { conditionStyles.clear(); }
    void AddConditionStyle(const ZVStyle& style) override { conditionStyles.push_back(style.GetName().GetString()); }
    const AtBorder& GetDefaultObjectBorder() override { return objectBorder; }
    const AtPattrn& GetDefaultObjectPattern() override { return objectPattern; }
    const AtBorder& GetDefaultRectangleBorder() override { return rectangleBorder; }
    const AtPattrn& GetDefaultRectanglePattern() override { return rectanglePattern; }
    const AtBorder& GetDefaultFormBorder() override { return formBorder; }
    const AtPattrn& GetDefaultFormPattern() override { return formPattern; }
    const AtBorder& GetDefaultListBorder() override { return listBorder; }
    const AtPattrn& GetDefaultListPattern() override { return listPattern; }

    // A style with a border and/or a pattern of the given style number.
    ZVStyle& AddStyle(const char* lpszName, int nBorderStyle, int nPatternStyle) {
        auto pStyle = std::make_unique<ZVStyle>();
        pStyle->SetName(lpszName);
        if (nBorderStyle != 0) {
            pStyle->GetBorder().SetAll(nBorderStyle, 0);
            pStyle->SetHasBorder(TRUE);
        }
        if (nPatternStyle != 0) {
            pStyle->GetPattern().Set(nPatternStyle, 0, 0xFFFFFF);
            pStyle->SetHasPattern(TRUE);
        }
        ZVStyle& style = *pStyle;
        styles[lpszName] = std::move(pStyle);
        return style;
    }

    AtBorder objectBorder, rectangleBorder, formBorder, listBorder;
    AtPattrn objectPattern, rectanglePattern, formPattern, listPattern;
    std::map<std::string, std::unique_ptr<ZVStyle>> styles;
    std::vector<std::string> conditionStyles;

private:
    ReportLayoutServicesScope m_scope;
};

// A frame kind that holds its children in a plain list (owned), in order.
class ListFrame : public AtFrame {
public:
    ~ListFrame() override {
        for (AtRepObj* p : children) delete p;
    }
    template <class T>
    T* Add(T* pChild) {
        children.push_back(pChild);
        m_list.AddTail(pChild);
        AdoptChild(pChild);
        return pChild;
    }
    void GetChildren(CObList& list) override {
        for (AtRepObj* p : children) list.AddTail(p);
    }
    BiDirReportObjectIter* CreateChildIterator() override { return new BiDirReportObjectListIter(m_list); }
    void CollectObjects(CObList& list) override {
        for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->CollectObjects(list);
        list.AddHead(this);
    }
    // Related selection: the objects a test names.
    void CollectRelated(CObList& list, AtRepObj*) override {
        for (AtRepObj* p : related) list.AddTail(p);
    }
    std::vector<AtRepObj*> children;
    std::vector<AtRepObj*> related;

private:
    CObList m_list;
};

// A list frame as its children see it: it holds columns, answers for the
// bands of its children (repeating unless the child is its header or
// footer object).
class FakeListFrame : public ListFrame {
public:
    BOOL IsListFrame() override { return TRUE; }
    int GetColumnCount() override { return nColumns; }
    AtFrame* FindBand(AtRepObj*& rpBand, BOOL& rbRepeating, AtRepObj* pObject) override {
        rpBand = pObject;
        rbRepeating = pObject != pHeader;
        return this;
    }
    BOOL IsListHeaderOrFooter(const AtRepObj* p) override { return p == pHeader; }
    int nColumns = 0;
    AtRepObj* pHeader = nullptr;
};

// The report frame at the root: layout mode, name index, page position.
class FakeReportFrame : public ListFrame, public IReportRoot {
public:
    BOOL IsScreenLayout() override { return bScreen; }
    BOOL IsFullWidth() override { return bFullWidth; }
    IReportViewState* GetReportView() override { return nullptr; }
    AtRepObj* FindNamedObject(const CString& name) override {
        auto it = names.find(name.GetString());
        return it != names.end() ? it->second : nullptr;
    }
    void AddObjectName(const CString& name, AtRepObj* p) override { names[name.GetString()] = p; }
    void RemoveObjectName(const CString& name, AtRepObj*) override { names.erase(name.GetString()); }
    BOOL IsExcludedByPagePosition(WORD wDown, WORD wAcross) override {
        return (wDown & currentPageBit) != 0 || (wAcross & currentPanelBit) != 0;
    }
    BOOL IsPageBand(const AtRepObj* p) override { return p == pPageHeader; }

    BOOL bScreen = FALSE;
    BOOL bFullWidth = FALSE;
    std::map<std::string, AtRepObj*> names;
    WORD currentPageBit = 0;
    WORD currentPanelBit = 0;
    AtRepObj* pPageHeader = nullptr;
};

// A conditional format whose condition a test sets; Match answers the
// services' style of its style name.
class FakeCondition : public ZelObject, public IReportConditionalFormat {
public:
    FakeCondition(const char* lpszCondition, const char* lpszStyle, BOOL bHolds)
        : condition(lpszCondition), style(lpszStyle), holds(bHolds) {}
    CString GetConditionName() const override { return condition; }
    void SetConditionName(const CString& name) override { condition = name; }
    CString GetStyleName() const override { return style; }
    AtQCol* GetConditionColumn() const override { return nullptr; }
    BOOL IsTrueFor(ReportQueryMediator&, DWORD*) override {
        ++asked;
        return holds;
    }
    ZVStyle* Match(ReportQueryMediator& m, DWORD* p) override {
        return IsTrueFor(m, p) ? GetReportLayoutServices()->FindStyle(style) : nullptr;
    }
    BOOL RemapColumns(ReportColumnRemap&) override { return remaps; }
    CObject* CopyFormat() const override { return new FakeCondition(condition, style, holds); }

    CString condition;
    CString style;
    BOOL holds;
    BOOL remaps = TRUE;
    int asked = 0;
};

}  // namespace laytest
