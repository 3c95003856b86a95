/*
 * Runs catalogue requests on the server of the installed IMetaSqlEnvironment and hands out their
 * rows as CString and WORD values. A caller gets the attached environment, opens a MetaSqlRequest
 * on it, calls Fetch for each row and reads columns between fetches. Open stores the column
 * descriptions, and the getters reach the current row through the handles in them, so they give
 * empty values before Open and after Close. Feature answers and wait texts go through the same
 * environment object, which counts nested waits.
 */
#include "MetaSqlAccess.h"

#include "ProcessController.h"
#include "ZelService.h"
#include "ZelSupport.h"

#include <chrono>
#include <cstring>
#include <thread>

BOOL IMetaSqlEnvironment::IsDatabaseAttached() {
    BrnSqlServer* pServer = GetServer();
    return pServer != nullptr && pServer->IsAttached();
}

// Without a server the answer is 1, which callers treat as a refusal because only 0 means success.
int IMetaSqlEnvironment::Features(int nCount, const BYTE* pIds, signed char* pAnswers) {
    BrnSqlServer* pServer = GetServer();
    return pServer != nullptr ? pServer->Features(nCount, pIds, pAnswers) : 1;
}

void IMetaSqlEnvironment::ShowLayerError() {
    BrnSqlServer* pServer = GetServer();
    if (pServer == nullptr) return;
    std::string text;
    char line[1024];
    // Explain is called until it has no more to give, and its pieces are joined with line breaks.
    // If it gives nothing, the user still sees the status number, as in "The database reported
    // status -18."
    while (pServer->Explain(line, sizeof line) > 0) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    if (text.empty()) text = "The database reported status " + std::to_string(pServer->GetLastStatus()) + ".";
    ZelMessageBoxText(text.c_str(), MB_OK | MB_ICONSTOP);
}

void IMetaSqlEnvironment::BeginWaitMessage(UINT nStringId) {
    // Only the outermost call shows its text. After Begin(A) and Begin(B) the text of A stays; the
    // first End takes the depth from 2 to 1 and the second clears the status. An End without a
    // Begin is ignored, so the depth cannot go below 0.
    if (m_nWaitDepth++ == 0) ShowProcessStatusId(nStringId);
}

void IMetaSqlEnvironment::StepWaitMessage() { (void)ContinueProcess(); }

void IMetaSqlEnvironment::EndWaitMessage() {
    if (m_nWaitDepth > 0 && --m_nWaitDepth == 0) ShowProcessStatus("");
}

IMetaSqlEnvironment* GetMetaSqlEnvironment() { return ZelService<IMetaSqlEnvironment>::Find(); }

IMetaSqlEnvironment* SetMetaSqlEnvironment(IMetaSqlEnvironment* pEnvironment) {
    return ZelService<IMetaSqlEnvironment>::Install(pEnvironment);
}

IMetaSqlEnvironment* GetAttachedMetaSqlEnvironment() {
    IMetaSqlEnvironment* pEnv = GetMetaSqlEnvironment();
    return pEnv != nullptr && pEnv->IsDatabaseAttached() ? pEnv : nullptr;
}

// O'Brien becomes 'O''Brien'; a null or empty name becomes a pair of quotes with nothing between
// them.
CString QuoteMetaName(const char* lpszName) {
    CString quoted("'");
    for (const char* p = lpszName != nullptr ? lpszName : ""; *p != '\0'; ++p) {
        if (*p == '\'') quoted += '\'';
        quoted += *p;
    }
    quoted += '\'';
    return quoted;
}

// The names A and B'C give 'A','B''C'. No names give an empty text, which MetaSqlRequest::Open
// passes to the layer as null.
CString MakeMetaNameList(const std::vector<CString>& names) {
    CString list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += ",";
        list += QuoteMetaName(names[i]);
    }
    return list;
}

void QueryMetaDataFeatures(MetaDataFeatures& features) {
    // Resetting first means that each way out below, including a failed allocation, leaves all
    // flags FALSE instead of answers from an earlier database.
    features = MetaDataFeatures();
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr || pEnv->GetServer() == nullptr) return;
    BrnSqlServer& server = *pEnv->GetServer();
    // The order of the codes must match the flags array below, since answers are assigned by
    // position: the fifth code, '6', fills the fifth flag, bSynonyms.
    static const BYTE kCodes[7] = {'1', '2', '4', '3', '6', '5', '9'};
    // Both buffers come from the server's own allocator and go back to it. Each is tested
    // separately at the end, because one allocation may succeed while the other fails.
    auto* pIds = static_cast<BYTE*>(server.BrnServAlloc(7, 0));
    auto* pAnswers = static_cast<signed char*>(server.BrnServAlloc(7, 0));
    if (pIds != nullptr && pAnswers != nullptr) {
        std::memcpy(pIds, kCodes, 7);
        std::memset(pAnswers, 0, 7);
        if (pEnv->Features(7, pIds, pAnswers) == 0) {
            BOOL* flags[7] = {&features.bCatalogs, &features.bSchemas,   &features.bCode4, &features.bCode3,
                              &features.bSynonyms, &features.bKeysTogether, &features.bNoKeys};
            // The answers are signed, and a negative one counts as TRUE just like a positive one.
            for (int i = 0; i < 7; ++i) *flags[i] = pAnswers[i] != 0 ? TRUE : FALSE;
        }
    }
    if (pIds != nullptr) server.BrnServFree(pIds);
    if (pAnswers != nullptr) server.BrnServFree(pAnswers);
}

// Blanks and null characters may be mixed at the end: "AB", a blank, a null and a blank, 5
// characters in all, give 2. Leading blanks stay.
int TrimmedLength(const char* lpszText, int nLength) {
    if (lpszText == nullptr) return 0;
    while (nLength > 0 && (lpszText[nLength - 1] == ' ' || lpszText[nLength - 1] == '\0')) --nLength;
    return nLength;
}

// The server pointer is taken once, here, so the environment and its server must outlive the
// request.
MetaSqlRequest::MetaSqlRequest(IMetaSqlEnvironment& env) : m_env(env), m_pServer(env.GetServer()) {}

MetaSqlRequest::~MetaSqlRequest() {
    // Closing with TRUE keeps a request that merely goes out of scope from letting the environment
    // detach the database. A caller that wants to allow this calls Close(FALSE) itself.
    if (m_pRequest) Close(TRUE);
}

// The request is built by the layer, gets a cursor, and is polled until its result is open; a
// failure at any step skips the rest. An object can be opened again: a request still held is
// closed first. Exceptions do not leave this method but become BRN_ERR_SEQUENCE, without a message
// even if bShowErrors is set.
BOOL MetaSqlRequest::Open(int nKind, const char* lpszCatalog, const char* lpszSchema, const char* lpszNames,
                          DWORD dwArgument, int* pStatus, BOOL bShowErrors) {
    if (m_pRequest) Close(TRUE);
    if (pStatus != nullptr) *pStatus = BRN_OK;
    if (m_pServer == nullptr || !m_pServer->IsAttached()) {
        if (pStatus != nullptr) *pStatus = BRN_ERR_SEQUENCE;
        return FALSE;
    }
    const char* catalog = lpszCatalog != nullptr && *lpszCatalog != '\0' ? lpszCatalog : nullptr;
    const char* schema = lpszSchema != nullptr && *lpszSchema != '\0' ? lpszSchema : nullptr;
    const char* names = lpszNames != nullptr && *lpszNames != '\0' ? lpszNames : nullptr;
    try {
        m_pRequest = std::make_unique<BrnRequest>(m_pServer);
        m_pRequest->Initialize(0);
        // An unknown kind keeps this status and so takes the same way out as a request the layer
        // refuses.
        int rc = BRN_ERR_BAD_ARGUMENT;
        switch (nKind) {
            case META_REQUEST_TABLES:
                rc = BrnMetaData::brnsqlTables(*m_pServer, *m_pRequest, catalog, schema, names, dwArgument);
                break;
            case META_REQUEST_COLUMNS:
                rc = BrnMetaData::brnsqlColumns(*m_pServer, *m_pRequest, catalog, schema, names, dwArgument);
                break;
            case META_REQUEST_INDEXES:
                rc = BrnMetaData::brnsqlIndexes(*m_pServer, *m_pRequest, catalog, schema, names, dwArgument);
                break;
            default: break;
        }
        if (rc == BRN_OK) {
            m_pRequest->Initialize(1);
            if (m_pServer->DeclareCursor(*m_pRequest, 0, 0, 0) != 0 ||
                m_pServer->OpenAsyncCursor(*m_pRequest, FALSE) != 0) {
                // The last status may read BRN_OK although a cursor call failed; it is replaced so
                // that the test below does not take the failure for success.
                rc = m_pServer->GetLastStatus();
                if (rc == BRN_OK) rc = BRN_ERR_SEQUENCE;
            } else {
                // The cursor opens asynchronously. The thread sleeps a millisecond between polls,
                // and any status other than BRN_RUNNING ends the loop, errors included.
                while ((rc = m_pServer->OpenResult(*m_pRequest)) == BRN_RUNNING)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (rc != BRN_OK) {
            // The explanation must be fetched before Close, whose own calls to the layer could
            // replace the last failure.
            if (bShowErrors) m_env.ShowLayerError();
            if (pStatus != nullptr) *pStatus = rc;
            Close(TRUE);
            return FALSE;
        }
        // The descriptions are read once for the whole result. What changes from row to row is
        // reached through their dataHandle and nullIndicator.
        m_vars.assign(static_cast<size_t>(m_pRequest->GetVarCount()), BrnVarInfo());
        for (int i = 0; i < m_pRequest->GetVarCount(); ++i) m_pRequest->GetVarInfo(i, &m_vars[static_cast<size_t>(i)]);
        m_bOpen = TRUE;
        return TRUE;
    } catch (...) {
        if (pStatus != nullptr) *pStatus = BRN_ERR_SEQUENCE;
        m_pRequest.reset();
        m_bOpen = FALSE;
        return FALSE;
    }
}

// The end of the rows and an error both give FALSE, and a caller can tell them apart only by the
// message shown. The request stays open after either, until Close or the destructor.
BOOL MetaSqlRequest::Fetch(BOOL bShowErrors) {
    if (!m_bOpen || !m_pRequest) return FALSE;
    int error = 0;
    if (m_pServer->SingleFetch(*m_pRequest, &error)) return TRUE;
    if (error != 0 && bShowErrors) m_env.ShowLayerError();
    return FALSE;
}

// Null for a closed request or a column outside the result; IsNull then answers TRUE, GetText an
// empty text and GetWord 0.
const BrnVarInfo* MetaSqlRequest::Var(int nColumn) const {
    if (!m_bOpen || nColumn < 0 || static_cast<size_t>(nColumn) >= m_vars.size()) return nullptr;
    return &m_vars[static_cast<size_t>(nColumn)];
}

BOOL MetaSqlRequest::IsNull(int nColumn) const {
    const BrnVarInfo* pVar = Var(nColumn);
    if (pVar == nullptr) return TRUE;
    // The two null-related values of the description: the column can hold
    // NULL, and this row's value is NULL.
    return pVar->nullable && pVar->nullIndicator != nullptr && *pVar->nullIndicator != 0;
}

CString MetaSqlRequest::GetText(int nColumn) const {
    const BrnVarInfo* pVar = Var(nColumn);
    if (pVar == nullptr || IsNull(nColumn) || pVar->dataHandle == nullptr) return CString();
    const auto* p = static_cast<const BYTE*>(m_pServer->BrnServLock(pVar->dataHandle));
    CString text;
    if (p != nullptr) {
        const char* pText = reinterpret_cast<const char*>(p);
        int nLength = static_cast<int>(pVar->length);
        // A VARCHAR value starts with a two-byte count, and the characters follow. The count is
        // limited to the room in the buffer: with a length of 12, a count of 5 gives 5 characters
        // and a count of 40 gives 10.
        if (pVar->sqlType == BRN_TYPE_VARCHAR && pVar->length >= 2) {
            WORD wCount = 0;
            std::memcpy(&wCount, p, sizeof wCount);
            pText += 2;
            nLength = wCount <= pVar->length - 2 ? wCount : static_cast<int>(pVar->length - 2);
        }
        nLength = TrimmedLength(pText, nLength);
        // The buffer need not end with a null character, so the text is copied by length first.
        // This must happen before the unlock, after which the pointer is no longer valid.
        text = std::string(pText, static_cast<size_t>(nLength)).c_str();
    }
    m_pServer->BrnServUnlock(pVar->dataHandle);
    return text;
}

WORD MetaSqlRequest::GetWord(int nColumn) const {
    const BrnVarInfo* pVar = Var(nColumn);
    if (pVar == nullptr || IsNull(nColumn) || pVar->dataHandle == nullptr) return 0;
    WORD w = 0;
    const void* p = m_pServer->BrnServLock(pVar->dataHandle);
    if (p != nullptr) {
        // A one-byte column is widened without sign, so 0xFF gives 255. Of a column longer than
        // two bytes only the first two are read, and a length of 0 leaves 0.
        if (pVar->length >= 2) std::memcpy(&w, p, sizeof w);
        else if (pVar->length == 1) w = *static_cast<const BYTE*>(p);
    }
    m_pServer->BrnServUnlock(pVar->dataHandle);
    return w;
}

// The cursor is closed and released before its request, and the environment hears of it last, when
// it may detach the database. It is told even if no request was held, so a second Close reports
// again.
void MetaSqlRequest::Close(BOOL bKeepAttached) {
    if (m_pRequest) {
        m_pServer->CursorClose(*m_pRequest);
        m_pServer->ReleaseCursor(*m_pRequest);
        m_pServer->ReleaseRequest(*m_pRequest);
        m_pRequest.reset();
    }
    m_vars.clear();
    m_bOpen = FALSE;
    m_env.OnRequestClosed(bKeepAttached);
}
