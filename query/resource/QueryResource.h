// The run-time resources of one query run, as one object the query holds
// through its counted reference: the SQL statement, the table buffer of the
// fetched rows, the sub-paged memory of the large values, the layer's fetch
// buffer, and the closed flag and status word of the run. It is the query
// model's run resource (query/QueryRunResource.h); InstallDataServices makes
// every new query take one.
#pragma once

#include "data/memory/TableBuffer.h"
#include "data/memory/VirtualMemory.h"
#include "data/sql/SqlQuery.h"
#include "query/QueryRunResource.h"

#include <memory>

class QueryResource : public IQueryRunResource {
public:
    // The statement works on the process's SQL environment. A positive
    // memory reserve of the preferences replaces the buffers' default.
    explicit QueryResource(AtQuery* pQuery);

    BOOL HasStatement() const override;
    void FreeStatement() override;
    SqlQuery* GetStatement() override { return m_pStatement.get(); }
    CTableBuffer* GetTableBuffer() override { return &m_rows; }
    CSubPagedVirtualMemory* GetLargeValueMemory() override { return &m_largeValues; }
    BYTE* GetFetchBuffer() const override { return m_pFetchBuffer; }
    // The buffer comes from the layer's memory (BrnServAlloc) and goes back
    // there when it is replaced or the resource goes.
    void SetFetchBuffer(BYTE* pBuffer) override;

    // The process's large-value text buffer, made on first use.
    BYTE* GetLargeValueTextBuffer(DWORD& rdwSize) override;
    WORD GetStatusWord() const { return m_wStatus; }
    void SetStatusWord(WORD w) { m_wStatus = w; }
    // The same object, or the same flags, fetch buffer and status word.
    BOOL IsSame(const QueryResource& other) const;

protected:
    ~QueryResource() override;

private:
    std::unique_ptr<SqlQuery> m_pStatement;
    BYTE* m_pFetchBuffer = nullptr;
    CTableBuffer m_rows;
    CSubPagedVirtualMemory m_largeValues;
    WORD m_wStatus = 0;
};

// The factory InstallDataServices installs.
IQueryRunResource* CreateQueryResource(AtQuery* pQuery);

// This thread's buffer for the text of large values: size + 1 bytes (257
// bytes when that many cannot be had).
class LargeValueScratch {
public:
    static BYTE* Alloc(DWORD dwSize);
    static void Free();
    static BYTE* Get();
    static DWORD GetSize();
};
