/*
 * Requests for bands go to the band sequence, and what it builds passes through Keep, which files
 * it under an id and answers with key, height and id. That id leads back from the model's band to
 * the held instance, from which the sequence builds the neighbour. A running use counter stamps
 * bands as they are built or asked about, and KeepBandsOf drops old ones by that stamp. Row counts
 * come from the list's query instead.
 */
#include "view/ListInstanceBandSource.h"

#include "output/instances/InListFr.h"

#include "layout/model/AtListFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <set>

ListInstanceBandSource::ListInstanceBandSource(AtListFr& list, CDC* pDC, InListFr& instance, uint64_t recentBands)
    : m_list(list), m_sequence(list, pDC, instance), m_recentBands(recentBands) {}

ListInstanceBandSource::~ListInstanceBandSource() = default;

ListInstanceBandSource::BandName ListInstanceBandSource::NameOf(const ListInst& band) {
    int nKind = 0;
    if (!band.IsRow()) nKind = static_cast<const HFInst&>(band).IsHeader() ? 1 : 2;
    return {nKind, band.GetGroupLevel(), band.GetKey()};
}

// When the name is already held, the new instance is destroyed on return and the old id stays
// valid for the model. The held pointer is read in either case, so a lent band must be back before
// this runs.
std::optional<ListBandRow> ListInstanceBandSource::Keep(ListInst* pBuilt) {
    std::unique_ptr<ListInst> pBand(pBuilt);
    if (pBand == nullptr) return std::nullopt;
    const auto [it, bNew] = m_ids.emplace(NameOf(*pBand), m_nextId);
    if (bNew) m_bands.emplace(m_nextId++, HeldBand{std::move(pBand), 0});
    HeldBand& kept = m_bands.at(it->second);
    kept.lastUse = ++m_uses;
    return ListBandRow{kept.pBand->GetKey(), kept.pBand->GetHeight(), it->second};
}

ListInst* ListInstanceBandSource::Held(const ListBand& band) {
    const auto it = m_bands.find(band.id);
    if (it == m_bands.end()) return nullptr;
    it->second.lastUse = ++m_uses;
    return it->second.pBand.get();
}

// Unlike Held, this leaves the use stamp alone, so looking a band up does not prolong its stay.
const ListInst* ListInstanceBandSource::FindBand(const ListBand& band) const {
    const auto it = m_bands.find(band.id);
    return it != m_bands.end() ? it->second.pBand.get() : nullptr;
}

std::unique_ptr<ListInst> ListInstanceBandSource::Lend(uint64_t id) {
    const auto it = m_bands.find(id);
    return it != m_bands.end() ? std::move(it->second.pBand) : nullptr;
}

// Takes effect only while the entry exists and is empty; otherwise pBand is destroyed on return.
void ListInstanceBandSource::TakeBack(uint64_t id, std::unique_ptr<ListInst> pBand) {
    const auto it = m_bands.find(id);
    if (it != m_bands.end() && it->second.pBand == nullptr) it->second.pBand = std::move(pBand);
}

// The age limit counts uses, not bands: with 256 recent and m_uses at 1000, a band last used at
// 745 stays (1001 > 1000) and one at 744 goes.
void ListInstanceBandSource::KeepBandsOf(const std::deque<ListBand>& window) {
    if (m_bands.size() <= window.size() + m_recentBands) return;
    std::set<uint64_t> shown;
    for (const ListBand& band : window) shown.insert(band.id);
    for (auto it = m_bands.begin(); it != m_bands.end();) {
        // A lent band is the window's own.
        if (shown.count(it->first) != 0 || it->second.pBand == nullptr ||
            it->second.lastUse + m_recentBands > m_uses) {
            ++it;
            continue;
        }
        // The name is read from the instance, so this entry has to go before the band does.
        m_ids.erase(NameOf(*it->second.pBand));
        it = m_bands.erase(it);
    }
}

std::optional<ListBandRow> ListInstanceBandSource::PreviousBand(const ListBand& band) {
    ListInst* pBand = Held(band);
    if (pBand == nullptr) return std::nullopt;
    return Keep(m_sequence.PreviousBand(pBand->GetTop(), *pBand));
}

std::optional<ListBandRow> ListInstanceBandSource::NextBand(const ListBand& band) {
    ListInst* pBand = Held(band);
    if (pBand == nullptr) return std::nullopt;
    // The next band starts at this one's bottom edge: top 40 and height 20 give y 60.
    int y = pBand->GetTop() + pBand->GetHeight();
    return Keep(m_sequence.NextBand(y, *pBand));
}

std::optional<ListBandRow> ListInstanceBandSource::FirstBand() { return Keep(m_sequence.FirstBand(0)); }

std::optional<ListBandRow> ListInstanceBandSource::LastBand(bool& foundLast) {
    BOOL bHasRows = FALSE;
    std::optional<ListBandRow> band = Keep(m_sequence.LastBand(0, bHasRows));
    foundLast = band.has_value();
    return band;
}

std::optional<ListBandRow> ListInstanceBandSource::BandAt(uint64_t rowKey) {
    return Keep(m_sequence.BandAt(0, static_cast<DWORD>(rowKey)));
}

const ReportQueryMediator* ListInstanceBandSource::Query() const { return m_list.FindQueryMediator(); }

uint64_t ListInstanceBandSource::AvailableRowCount() const {
    const ReportQueryMediator* pQuery = Query();
    return pQuery != nullptr ? pQuery->GetFetchedRowCount() : 0;
}

// Without a query there is nothing left to fetch. Although const, the call can make
// AvailableRowCount grow by one.
bool ListInstanceBandSource::IsFetchComplete() const {
    const ReportQueryMediator* pQuery = Query();
    // Asking for one row more than held fetches at most that row.
    return pQuery == nullptr || !pQuery->FetchRowsTo(pQuery->GetFetchedRowCount(), nullptr);
}

uint64_t ListInstanceBandSource::RowKeyAtPosition(uint64_t position) {
    const uint64_t nRows = AvailableRowCount();
    // Keeps nRows - 1 below from wrapping round. With 10 rows, position 4 gives 4 and position 25
    // gives 9.
    if (nRows == 0) return 0;
    return position < nRows ? position : nRows - 1;
}
