#include "ValueFetcher.h"

#include "CollLists.h"
#include "Exceptions.h"
#include "data/errors/QueryExeError.h"
#include "prompts/PromptPreferences.h"
#include "ZelProduct.h"

#include <exception>
#include <string>

namespace {

// One line to the support log for a worker that ended on an exception or a
// failed set-up: the window only learns that the set-up or the fetching
// failed.
void LogWorkerFailure(const char* lpszWhat) {
    const std::string line = std::string("value-fetch worker ended on an error: ") + lpszWhat;
    ZelSupportLog(line.c_str());
}

// Reads the values into batches while the window lets the worker run. TRUE
// when values remain (the last fetch succeeded).
BOOL FetchBatches(ValueFetchParams& params, DWORD& rdwRow) {
    IValueFetchSource& source = *params.pSource;
    BOOL bFetched = source.FetchFirstRow();
    rdwRow = 0;
    while (bFetched && rdwRow < params.dwMaximum && params.pEvents->GetState() == EventPair::kRunning) {
        std::vector<ValuePair> batch;
        const DWORD dwBatchEnd = rdwRow + ValueFetcher::kBatchRows;
        do {
            // A null value takes its row of the batch but gives no pair.
            if (!source.IsNull(rdwRow)) {
                ValuePair pair;
                source.GetTexts(rdwRow, pair.display, pair.sqlLiteral);
                batch.push_back(std::move(pair));
            }
            bFetched = source.FetchNextRow(rdwRow);
            ++rdwRow;
        } while (bFetched && rdwRow < dwBatchEnd && rdwRow < params.dwMaximum);
        params.pQueue->Append(batch);
        params.pWindow->PostValueNotice(ValueFetchNotice::kBatch);
    }
    return bFetched;
}

}  // namespace

int MapValueFetchError(CObList& errors) {
    if (errors.IsEmpty()) return ValueFetchNotice::kFailed;
    CObject* pFirst = errors.RemoveHead();
    int nNotice = ValueFetchNotice::kFailed;
    if (const auto* pError = dynamic_cast<const QueryExeError*>(pFirst)) {
        switch (pError->GetCodeValue()) {
            case 111: nNotice = ValueFetchNotice::kError111; break;
            case 500: nNotice = ValueFetchNotice::kError500; break;
            case 501: nNotice = ValueFetchNotice::kError501; break;
            default: break;
        }
    }
    delete pFirst;
    return nNotice;
}

void RunValueFetch(ValueFetchParams params) {
    // A worker stopped (or paused, then stopped) before it looked ends
    // without a word.
    if (params.pEvents->GetState() != EventPair::kRunning) return;
    IValueFetchSource& source = *params.pSource;
    int nNotice = ValueFetchNotice::kFailed;
    try {
        if (source.Run()) {
            DWORD dwRow = 0;
            if (FetchBatches(params, dwRow)) {
                nNotice = dwRow >= params.dwMaximum ? ValueFetchNotice::kMaximumReached : ValueFetchNotice::kStopped;
            } else {
                nNotice = source.GetErrorList().IsEmpty() ? ValueFetchNotice::kAllFetched
                                                          : MapValueFetchError(source.GetErrorList());
            }
        } else if (source.GetErrorList().IsEmpty()) {
            // The window only learns that the set-up failed; the log says why.
            const CString reason = source.GetFailureReason();
            LogWorkerFailure(reason.IsEmpty() ? "the set-up failed" : reason.GetString());
            nNotice = ValueFetchNotice::kFailed;
        } else {
            nNotice = MapValueFetchError(source.GetErrorList());
        }
    } catch (CException& e) {
        char text[512] = {};
        e.GetErrorMessage(text, sizeof(text));
        LogWorkerFailure(text);
        nNotice = ValueFetchNotice::kFailed;
    } catch (std::exception& e) {
        LogWorkerFailure(e.what());
        nNotice = ValueFetchNotice::kFailed;
    }
    params.pWindow->PostValueNotice(nNotice);
    try {
        source.Release();
    } catch (CException& e) {
        char text[512] = {};
        e.GetErrorMessage(text, sizeof(text));
        LogWorkerFailure(text);
    } catch (std::exception& e) {
        LogWorkerFailure(e.what());
    }
}

ValueFetcher::~ValueFetcher() { Stop(); }

BOOL ValueFetcher::Start(IValueFetchWindow& window, std::unique_ptr<IValueFetchSource> pSource) {
    if (m_thread.joinable() || pSource == nullptr) return FALSE;
    m_pQueue = std::make_unique<ValueQueue>();
    m_pEvents = std::make_unique<EventPair>(EventPair::kPaused);
    m_pEvents->SetState(EventPair::kRunning);
    ValueFetchParams params;
    params.pWindow = &window;
    params.pEvents = m_pEvents.get();
    params.pQueue = m_pQueue.get();
    params.pSource = std::move(pSource);
    // The preference is read here: the worker reads no settings.
    params.dwMaximum = static_cast<DWORD>(PrefGetMaxPickListValues());
    m_thread = std::thread(RunValueFetch, std::move(params));
    return TRUE;
}

void ValueFetcher::Pause() {
    if (m_pEvents) m_pEvents->SetState(EventPair::kPaused);
}

void ValueFetcher::Resume() {
    if (m_pEvents) m_pEvents->SetState(EventPair::kRunning);
}

void ValueFetcher::Cancel() {
    if (m_pEvents) m_pEvents->SetState(EventPair::kStopped);
}

BOOL ValueFetcher::TakeValues(std::vector<ValuePair>& out) { return m_pQueue ? m_pQueue->TakeAll(out) : FALSE; }

void ValueFetcher::Stop() {
    if (m_pEvents) m_pEvents->SetState(EventPair::kStopped);
    if (m_thread.joinable()) m_thread.join();
    m_pEvents.reset();
    m_pQueue.reset();
}
