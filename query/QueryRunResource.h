// The run-time resource of a query: its statement, table buffer and blob
// buffers, shared by a query and the in-memory copies that carry run state
// (undo snapshots, class conversion). The data layer supplies the real
// resource through SetQueryRunResourceFactory; until it is installed a
// query holds the plain resource below, which keeps the flags a query sets
// and reads and has no statement.
//
// Copies find their resource again through a process-wide registry of
// counted resources: an in-memory copy stores the resource's key, never its
// address, so a copy read after the resource went away gets a new one
// instead of a dangling pointer.
//
// Threading: the registry (and its key counter) is guarded by a lock, since
// the value-fetch worker's query copy makes and frees resources of its own.
// A resource itself, its count and flags belong to the thread of the query
// that made it and of that query's in-memory copies.
#pragma once

#include "wintypes.h"

class AtQuery;
class CSubPagedVirtualMemory;
class CTableBuffer;
class SqlQuery;

class IQueryRunResource {
public:
    IQueryRunResource();
    IQueryRunResource(const IQueryRunResource&) = delete;
    IQueryRunResource& operator=(const IQueryRunResource&) = delete;

    void AddRef() { ++m_nRefs; }
    // Deletes the resource with its last reference.
    void Release();
    // The key copies store; every resource has its own.
    DWORD GetRegistryKey() const { return m_dwKey; }
    // The live resource of a key, or null.
    static IQueryRunResource* FindByKey(DWORD dwKey);

    // TRUE while a prepared statement is held.
    virtual BOOL HasStatement() const { return FALSE; }
    // Resets the statement's blob bindings from the table buffer.
    virtual void ResetBlobBindings() {}
    // Frees the statement (no statement: nothing to free).
    virtual void FreeStatement() {}
    // The run's statement, row buffer, large-value memory and fetch buffer
    // (the data layer's resource has them; the plain one has none).
    virtual SqlQuery* GetStatement() { return nullptr; }
    virtual CTableBuffer* GetTableBuffer() { return nullptr; }
    virtual CSubPagedVirtualMemory* GetLargeValueMemory() { return nullptr; }
    virtual BYTE* GetFetchBuffer() const { return nullptr; }
    virtual void SetFetchBuffer(BYTE* pBuffer) { (void)pBuffer; }
    // The query that owns the table buffer.
    virtual void SetTableBufferOwner(AtQuery* pQuery) { m_pBufferOwner = pQuery; }
    AtQuery* GetTableBufferOwner() const { return m_pBufferOwner; }

    // Set when the statement was reset; the query reads and clears it.
    BOOL GetResetMark() const { return m_bResetMark; }
    void SetResetMark(BOOL bMark) { m_bResetMark = bMark; }
    // The resource binds blob columns.
    BOOL GetBlobFlag() const { return m_bBlobFlag; }
    void SetBlobFlag(BOOL bFlag) { m_bBlobFlag = bFlag; }
    // The result's rows ended (or none are open): set at the end of data,
    // at the row limit, after a stop at the row warning and when a fetch
    // failed; cleared when the statement is opened.
    virtual BOOL IsEnded() const { return m_bEnded; }
    virtual void SetEnded(BOOL bEnded) { m_bEnded = bEnded; }
    // This thread's buffer for the text of large values read per row, and
    // its size; null when the resource reads none.
    virtual BYTE* GetLargeValueTextBuffer(DWORD& rdwSize) {
        rdwSize = 0;
        return nullptr;
    }

protected:
    virtual ~IQueryRunResource();

private:
    ULONG m_nRefs = 1;
    DWORD m_dwKey;
    AtQuery* m_pBufferOwner = nullptr;
    BOOL m_bResetMark = FALSE;
    BOOL m_bBlobFlag = FALSE;
    BOOL m_bEnded = TRUE;
};

// A counted reference to a resource.
class QueryRunResourceRef {
public:
    QueryRunResourceRef() = default;
    // Takes over the reference a new resource starts with.
    static QueryRunResourceRef Adopt(IQueryRunResource* pResource);
    // Adds a reference of its own.
    static QueryRunResourceRef Share(IQueryRunResource* pResource);
    QueryRunResourceRef(const QueryRunResourceRef& other);
    QueryRunResourceRef& operator=(const QueryRunResourceRef& other);
    ~QueryRunResourceRef();

    IQueryRunResource* Get() const { return m_p; }
    IQueryRunResource* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void Reset();

private:
    IQueryRunResource* m_p = nullptr;
};

// Makes the resource of a new query (the data layer installs its own).
using QueryRunResourceFactory = IQueryRunResource* (*)(AtQuery* pQuery);
// Installs pfn (null restores the plain resource); answers the previous.
QueryRunResourceFactory SetQueryRunResourceFactory(QueryRunResourceFactory pfn);
// A new resource for the query (one reference, owned by the caller).
IQueryRunResource* CreateQueryRunResource(AtQuery* pQuery);
