// The associative list that survives archiving: a list of (key, value)
// cells, newest first.
//
// Ownership, one rule for the whole family: a CAssocList owns its cells; a
// cell never owns its key. A key is an object of the surrounding graph (the
// composite that holds a node, say) and belongs to whoever owns it there;
// neither a cell's destructor nor a cell's load deletes a key. A key that a
// load creates afresh (because the stream held its whole record rather than
// a reference to an object met before) belongs to the reader, like every
// other object that a read creates.
#pragma once

#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

class ConsCell : public ZelObject {
    DECLARE_SERIAL(ConsCell)
public:
    ConsCell() = default;
    ConsCell(CObject* pKey, LONG nValue) : m_pKey(pKey), m_nValue(nValue) {}

    CObject* GetKey() const { return m_pKey; }
    void SetKey(CObject* pKey) { m_pKey = pKey; }
    LONG GetValue() const { return m_nValue; }
    void SetValue(LONG nValue) { m_nValue = nValue; }

    // The key as an object record, then the value as 4 bytes. Loading
    // replaces the key pointer (the previous key is not deleted, see the
    // ownership rule above) and, unlike other objects, adds no reference
    // to the cell.
    void Serialize(MFCArchive& ar) override;

private:
    CObject* m_pKey = nullptr;  // not owned
    LONG m_nValue = 0;
};

class CAssocList : public CObList {
    DECLARE_SERIAL(CAssocList)
public:
    CAssocList() : CObList(1) {}
    // Deletes every cell (never a key) and empties the list.
    ~CAssocList() override;

    // The framework's entry (behind Serialize(CArchive&)): forwards to
    // Serialize(MFCArchive&) when ar is the archive part of an MFCArchive;
    // otherwise nothing.
    void DoSerialize(CArchive& ar) override;
    // The count, then one record per cell. Loading appends to the cells
    // already present; every record must be a cell that no other owner in
    // the archive has claimed (CArchiveException otherwise).
    virtual void Serialize(MFCArchive& ar);

    // A new cell at the head of the list; answers it.
    ConsCell* AddPair(CObject* pKey, LONG nValue);
    // The first cell from the head whose key is that very object.
    POSITION FindPosition(const CObject* pKey) const;
    ConsCell* FindCell(const CObject* pKey) const;
    // Removes and deletes the first cell of that key; FALSE when none.
    BOOL RemovePair(const CObject* pKey);
    // Deletes every cell and empties the list.
    void RemoveAllCells();
};
