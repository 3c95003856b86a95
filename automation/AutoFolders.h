// The catalog's folder tree as automation objects: every node (a folder or
// an item) as an AutoFolderItem, the children of a folder as an
// AutoFolderCollection, the catalog's top folder list as the catalog's
// Folders. Changes go through the folders facade, as in the folder dialogs.
#pragma once

#include "AutoObject.h"
#include "AtNode.h"

class AtFolder;
class CatFile;

class AutoFolderItem : public AutoObject<AtNode> {
public:
    using AutoObject<AtNode>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetValue(DispatchCall& call);
    void GetName(DispatchCall& call);
    void PutName(DispatchCall& call);
    void GetItems(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void CopyTo(DispatchCall& call);
    void MoveTo(DispatchCall& call);
    void Delete(DispatchCall& call);
    void GetIsDistributed(DispatchCall& call);
    void PutIsDistributed(DispatchCall& call);
    void GetID(DispatchCall& call);
    void GetUniqueID(DispatchCall& call);
};

// The children of a folder, read again at every call.
class AutoFolderCollection : public CBaseAutoObject {
public:
    explicit AutoFolderCollection(AtFolder* pFolder) : m_pFolder(pFolder) {}
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoFolderCollection() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

    // The object whose record keeps this collection.
    virtual const void* RecordKey() const { return m_pFolder; }

    AtFolder* m_pFolder;   // not owned

private:
    void Item(DispatchCall& call);
    void GetCount(DispatchCall& call);
    void AddFolder(DispatchCall& call);
    void AddItem(DispatchCall& call);
    void GetNewEnum(DispatchCall& call);
};

// The catalog's top folder list, kept by the catalog's record.
class AutoCatListFolderCollection : public AutoFolderCollection {
public:
    explicit AutoCatListFolderCollection(CatFile* pCatalog);

protected:
    ~AutoCatListFolderCollection() override;
    const void* RecordKey() const override { return m_pCatalog; }

private:
    CatFile* m_pCatalog;
};

CBaseAutoObject* GetFolderItemAutoObject(AtNode* pNode, const CString& name = "");
