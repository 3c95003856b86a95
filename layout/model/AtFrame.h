// AtFrame: the report object that holds other report objects. It keeps no
// child list of its own: each frame kind stores its children its own way
// and answers GetChildren in its child order, which is the order in which
// the operations that act on all children (column mediators, group and
// column association, remapping, query validation, moving to a query) reach
// them. Every such operation asks every child, also after one answered
// FALSE.
//
// The frame's table of default formats (XtabDefaultFormat entries, owned,
// in creation order) is what lets a format given to one object of a format
// role reach every object of that role: a child whose default-format link is
// on reports its format changes (OnChild...), the frame records them in the
// entry of the child's role and level, and ApplyDefaultFormat gives a new
// child of that role the recorded formats. A child without a role changes
// nothing. See XtabDefaultFormat.h for the entries.
//
// Stored form: the AtRepObj form, then the default-format table (count,
// then one object record per entry; read from build 15886 on, older files
// leave it empty). Frame kinds append their own data after it.
#pragma once

#include "layout/model/AtRepObj.h"

class XtabDefaultFormat;

class AtFrame : public AtRepObj {
    DECLARE_SERIAL(AtFrame)
public:
    AtFrame() = default;
    ~AtFrame() override;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj operations a frame changes ----
    void CollectFrames(CObList& list) override { list.AddHead(this); }
    BOOL AcceptsKindCode(int) override { return FALSE; }
    using AtRepObj::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) override;
    void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) override;
    void SetColumnAssociation(int nFirst, int nSecond) override;
    void RemapReferences(ReportColumnRemap& map, BOOL bFlag) override;
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    BOOL ValidateQueryBinding(void* pWindow) override;
    BOOL MoveToQuery(ReportQueryMediator& newMediator, ReportQueryMediator& oldMediator,
                     ReportColumnRemap& columns) override;
    AtFrame* AsFrame() override { return this; }

    // ---- what a frame adds ----
    // The row after (before) the given key of the frame's own query, else
    // the parent's answer; FALSE at the top.
    virtual BOOL GetRowAfter(DWORD dwRow, DWORD& rdwNext);
    virtual BOOL GetRowBefore(DWORD dwRow, DWORD& rdwPrevious);
    virtual BOOL IsInnerChild(AtRepObj*, int) { return FALSE; }
    virtual BOOL InsertObjects(CObList&, BOOL) { return FALSE; }
    virtual BOOL RemoveChild(AtRepObj*) { return FALSE; }
    // Appends the children in the kind's child order.
    virtual void GetChildren(CObList&) {}
    virtual BOOL IsFrameEnabled();
    virtual BOOL HasColumns() { return FALSE; }
    // The object is this list frame's header or footer object (list frames).
    virtual BOOL IsListHeaderOrFooter(const AtRepObj*) { return FALSE; }
    // The objects related to the given one for related selection.
    virtual void CollectRelated(CObList&, AtRepObj*) {}

    // Format changes of a child whose default-format link is on.
    virtual void OnChildBorderChanged(AtRepObj* pChild);
    virtual void OnChildPatternChanged(AtRepObj* pChild);
    virtual void OnChildFontChanged(AtRepObj* pChild);
    virtual void OnChildFormatChanged(AtRepObj* pChild);
    virtual void OnChildSizeChanged(AtRepObj* pChild);
    virtual void OnChildWidthChanged(AtRepObj* pChild);
    virtual void OnChildHeightChanged(AtRepObj* pChild);
    virtual void OnChildTextChanged(AtRepObj* pChild);
    virtual void OnChildConditionsChanged(AtRepObj* pChild);
    // A new entry recorded from the child, appended to the table.
    virtual void AddDefaultFormat(AtRepObj* pChild);
    // Every entry of the child's role and level applied to it, in order.
    virtual void ApplyDefaultFormat(AtRepObj* pChild);
    virtual void ClearDefaultFormats();
    // Some object under the frame other than the frame has its own query.
    virtual BOOL HasOtherQueryFrame();

    // The parent link of a child taken or given up.
    void AdoptChild(AtRepObj* pChild) { pChild->SetParent(this); }
    void DetachChild(AtRepObj* pChild) { pChild->SetParent(nullptr); }

    const CObList& GetDefaultFormats() const { return m_defaultFormats; }
    // The first entry of the key; with bRoleOnly the level is not compared.
    XtabDefaultFormat* FindDefaultFormat(BYTE byRole, int nLevel, BOOL bRoleOnly = FALSE) const;

protected:
    // The table itself, for frames that renumber their entries.
    CObList& DefaultFormatTable() { return m_defaultFormats; }

private:
    // The entry of the child's key to update, or null after AddDefaultFormat
    // recorded the child whole (also null for a child without a role).
    XtabDefaultFormat* EntryToUpdate(AtRepObj* pChild, BOOL bRoleOnly = FALSE);
    // GetChildren as report objects.
    std::vector<AtRepObj*> Children();

    CObList m_defaultFormats{10};  // XtabDefaultFormat*, owned
};
