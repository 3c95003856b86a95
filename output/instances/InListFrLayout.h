// The formatting of list frames: the page loop that fills one page's list
// instance band by band, the band builders (the band at a row, the first
// band, the band after a band), the row builder (cells for shown values,
// placeholders for suppressed group values, key columns repeated at the
// left edge of the next panel) and the column-title band laid out at the
// columns shown. InstallInstanceServices installs it as the layout model's
// IListInstanceLayout.
//
// Not built yet: bands of objects with queries of their own (their linked
// prompts) and the crosstab list instance; each raises the not-built error.
#pragma once

#include "layout/model/ListInstanceLayout.h"

#include "wintypes.h"

#include <memory>

class InListFr;
class ListInst;

// The band builders of one list instance without page breaks: the first
// band, the band at a row, the band after and before a band, the last
// band. What they answer belongs to the caller (the instance's band list
// takes it). Bands before a band are placed with their bottom at y.
class ListBandSequence {
public:
    ListBandSequence(AtListFr& list, CDC* pDC, InListFr& instance);
    ~ListBandSequence();
    ListBandSequence(const ListBandSequence&) = delete;
    ListBandSequence& operator=(const ListBandSequence&) = delete;

    ListInst* FirstBand(int y);
    ListInst* BandAt(int y, DWORD dwKey);
    // Null after the last band; y advances past repeated group headers.
    ListInst* NextBand(int& y, ListInst& band);
    // Null before the first band.
    ListInst* PreviousBand(int y, ListInst& band);
    // rbHasRows: the list had a row to start from.
    ListInst* LastBand(int y, BOOL& rbHasRows);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class ListInstanceLayout : public IListInstanceLayout {
public:
    InRepObj* FormatList(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                         int nPagingMode, InRepObj* pPrevious) override;
    InRepObj* LayOutTitles(AtColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                           InRepObj* pParent) override;
};
