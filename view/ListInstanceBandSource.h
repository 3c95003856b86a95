// The bands of a list instance in screen layout, as the list's scrolling
// model asks for them: the list frame's band builders (first, next,
// previous, last band and the band at a row) over the instance, and the
// row counts of the list's query.
//
// The source keeps the bands it built, named by the id it hands out, so
// that the model can ask for the band after or before one it holds (a row
// key alone does not name a band: a group header, its first row and a
// footer share one). A band built again is answered with the one still
// held. After each scroll it keeps the window's bands and those used by the
// last scrolls (kRecentBands), so that scrolling a long list keeps a
// window's worth of bands, not every band visited.
#pragma once

#include "view/ListScrollModel.h"

#include "output/instances/InListFrLayout.h"

#include "wintypes.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>

class AtListFr;
class CDC;
class InListFr;
class ListInst;
class ReportQueryMediator;

class ListInstanceBandSource : public IListBandSource {
public:
    // The list frame, the view's DC and the list's instance outlive the
    // source.
    // recentBands: the bands used last that stay beside the window's.
    ListInstanceBandSource(AtListFr& list, CDC* pDC, InListFr& instance, uint64_t recentBands = kRecentBands);
    ~ListInstanceBandSource() override;
    ListInstanceBandSource(const ListInstanceBandSource&) = delete;
    ListInstanceBandSource& operator=(const ListInstanceBandSource&) = delete;

    std::optional<ListBandRow> PreviousBand(const ListBand& band) override;
    std::optional<ListBandRow> NextBand(const ListBand& band) override;
    std::optional<ListBandRow> FirstBand() override;
    std::optional<ListBandRow> LastBand(bool& foundLast) override;
    std::optional<ListBandRow> BandAt(uint64_t rowKey) override;
    uint64_t AvailableRowCount() const override;
    bool IsFetchComplete() const override;
    // Row keys are row positions; past the rows fetched, the last row held
    // (0 without rows).
    uint64_t RowKeyAtPosition(uint64_t position) override;
    void KeepBandsOf(const std::deque<ListBand>& window) override;

    static constexpr uint64_t kRecentBands = 256;
    size_t HeldBandCount() const { return m_bands.size(); }

    // The instance of a band the model holds; null for a band this source
    // did not hand out, or one that is lent.
    const ListInst* FindBand(const ListBand& band) const;
    // A held band taken out to be shown (null for none, or one already
    // out), and given back before the model asks for bands again.
    std::unique_ptr<ListInst> Lend(uint64_t id);
    void TakeBack(uint64_t id, std::unique_ptr<ListInst> pBand);

private:
    // Kind (0 row, 1 header, 2 footer), group level, row key.
    using BandName = std::tuple<int, int, DWORD>;
    static BandName NameOf(const ListInst& band);
    // Takes a built band (null: none) and answers it as the model sees it.
    std::optional<ListBandRow> Keep(ListInst* pBuilt);
    ListInst* Held(const ListBand& band);
    const ReportQueryMediator* Query() const;

    struct HeldBand {
        std::unique_ptr<ListInst> pBand;
        uint64_t lastUse = 0;  // m_uses when it was last built or asked about
    };

    AtListFr& m_list;
    ListBandSequence m_sequence;
    std::map<uint64_t, HeldBand> m_bands;  // by id
    std::map<BandName, uint64_t> m_ids;
    uint64_t m_nextId = 1;
    uint64_t m_uses = 0;
    uint64_t m_recentBands;
};
