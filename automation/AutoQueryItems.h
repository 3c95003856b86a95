// The report document's read-mostly collections: QueryItems, the catalog
// items the report's queries read, and SelectedFrames, the layout objects
// selected in the report's view. Their elements are AutoQueryItem and
// AutoSelectFrame; every request of an element makes a new wrapper.
//
// The strategies work on a copy of the list they were made from. The copy
// holds bare model pointers that the report may delete at any time, so an
// element is used only while it is still among the report's current items
// (or objects): one the report dropped reads as absent, never as freed
// memory.
#pragma once

#include <memory>
#include <vector>

#include "AutoCollection.h"
#include "CString.h"
#include "ZelObject.h"

class AtRepObj;
class AtValue;
class AutoReportDocument;
class CZelDoc;

// An adapter over one item of a query (not owned).
class QueryItem : public ZelObject {
public:
    explicit QueryItem(AtValue* pValue) : m_pValue(pValue) {}
    ~QueryItem() override = default;

    virtual void GetName(CString& text) const;
    virtual short GetType() const;
    // A wrapper with a reference added for the caller, or null.
    virtual IDispatch* GetFolderItem() const { return nullptr; }
    virtual void GetFolderPath(CString& text) const { text.Empty(); }
    virtual IDispatch* GetMetaDataItem() const { return nullptr; }
    virtual void GetMetaDataPath(CString& text) const { text.Empty(); }
    AtValue* GetValue() const { return m_pValue; }

protected:
    AtValue* m_pValue;
};

// A catalog column item (AtDbCol).
class QueryDbCol : public QueryItem {
public:
    using QueryItem::QueryItem;
    IDispatch* GetMetaDataItem() const override;
    void GetMetaDataPath(CString& text) const override;
};

// A query's reference to a catalog value (AtQCatRef).
class QueryQCatRef : public QueryItem {
public:
    using QueryItem::QueryItem;
    IDispatch* GetFolderItem() const override;
    void GetFolderPath(CString& text) const override;
    IDispatch* GetMetaDataItem() const override;
    void GetMetaDataPath(CString& text) const override;
};

// The adapter of a value: null for a value that is neither a column item
// nor a catalog reference.
std::unique_ptr<QueryItem> MakeQueryItem(AtValue* pValue);

// The items of the report's queries: the query frame's query first, then
// the query of every object bound to one (repeats kept).
void CollectReportQueryItems(CZelDoc& document, std::vector<AtValue*>& items);
// Applies the map to every query of the report, in order: a negative
// result stops the walk and is answered; else the first result other than
// 1, or 1.
int ReplaceReportQueryItems(CZelDoc& document, const std::map<AtValue*, AtValue*>& map);

// One query item. It keeps the report document's object alive while it
// lives; a closed report or an item the report no longer reads raises.
class AutoQueryItem : public CBaseAutoObject {
public:
    // pItems: the list of the strategy that made the wrapper (shared).
    AutoQueryItem(AutoReportDocument& document, AtValue* pValue, std::shared_ptr<std::vector<AtValue*>> pItems);
    static const DispatchMap& ClassDispatchMap();
    AtValue* GetValue() const { return m_pValue; }

protected:
    ~AutoQueryItem() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    // The adapter, after checking the report still reads the item.
    const QueryItem& Adapter() const;
    void GetName(DispatchCall& call);
    void GetType(DispatchCall& call);
    void GetFolderItem(DispatchCall& call);
    void SetFolderItem(DispatchCall& call);
    void GetFolderPath(DispatchCall& call);
    void GetMetaDataItem(DispatchCall& call);
    void GetMetaDataPath(DispatchCall& call);

    AutoReportDocument& m_document;
    AtValue* m_pValue;
    std::unique_ptr<QueryItem> m_pAdapter;
    std::shared_ptr<std::vector<AtValue*>> m_pItems;
};

// One selected layout object.
class AutoSelectFrame : public CBaseAutoObject {
public:
    AutoSelectFrame(AutoReportDocument& document, AtRepObj* pObject);
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoSelectFrame() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    // The object, after checking it is still in the report.
    AtRepObj& Object() const;
    void GetName(DispatchCall& call);
    void GetFormula(DispatchCall& call);
    void GetDatabaseItem(DispatchCall& call);
    void GetQueryItem(DispatchCall& call);

    AutoReportDocument& m_document;
    AtRepObj* m_pObject;
};

// The strategy of both collections over a private list with an index
// cursor. Elements the report dropped since the list was made are passed
// over.
template <class T>
class ReportListMech : public COwnerCollectionMech {
public:
    ReportListMech(AutoReportDocument& document, std::vector<T*> list);
    ~ReportListMech() override;

    long GetCount() override { return static_cast<long>(m_pList->size()); }
    CBaseAutoObject* Item(const VARIANT& index) override;
    BOOL MoveNext() override;
    CBaseAutoObject* GetCurrent() override;
    void Reset() override { m_nCursor = 0; }
    CCollectionMech* Clone() override;
    BOOL MakesNewElements() const override { return TRUE; }

protected:
    // Whether the report still holds the element.
    BOOL IsCurrent(T* pElement) const;
    CBaseAutoObject* MakeWrapper(T* pElement);
    // A text index: the selected frames look names up; the query items
    // refuse it.
    CBaseAutoObject* ItemByName(const CString& name);

    AutoReportDocument& m_document;
    std::shared_ptr<std::vector<T*>> m_pList;
    size_t m_nCursor = 0;
};

using QueryItemMech = ReportListMech<AtValue>;
using SelectFrameMech = ReportListMech<AtRepObj>;

// The collections. A clone belongs to its client alone: its elements keep
// the report's object alive, so no record has to cut them off.
template <class T>
class ReportListCollection : public CBaseAutoCollection {
public:
    explicit ReportListCollection(ReportListMech<T>* pMech) : CBaseAutoCollection(pMech) {}
    CBaseAutoCollection* CloneCollection() override {
        return new ReportListCollection(static_cast<ReportListMech<T>*>(GetMech()->Clone()));
    }
};

// The report's query items and its selected objects (bAll: every selected
// object with everything inside it, reversed), as new collections with
// their creation reference for the caller.
IDispatch* MakeQueryItemCollection(AutoReportDocument& document);
IDispatch* MakeSelectedFrameCollection(AutoReportDocument& document, BOOL bAll);
