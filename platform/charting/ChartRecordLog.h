// The log of what one chart received: every attribute record with its
// address (layer, object, series, group) and the bytes the engine read, and
// every data, title and label call, in the order of arrival.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

struct ChartRecord {
    enum class Call { attrSI, attrSL, attr, rowColData, title, seriesTitle, groupsTitle, y1AxisTitle, seriesLabel,
                      groupsLabel, createRisers };
    Call call = Call::attr;
    SHORT layer = 0;
    SHORT object = -3;
    SHORT series = -3;
    SHORT group = -3;
    SHORT attribute = 0;
    std::vector<BYTE> value;  // the record's bytes; empty for a null value pointer
    bool nullValue = false;
    int index = 0;            // a label's index, a data row, a riser count
    int column = 0;           // a data column
    double number = 0.0;      // a data value
    std::string text;         // a title or label

    // The record's values read as 16-bit signed little-endian numbers.
    std::vector<SHORT> Words() const;
};

class ChartRecordLog {
public:
    void Add(ChartRecord record) { m_records.push_back(std::move(record)); }
    const std::vector<ChartRecord>& Records() const { return m_records; }
    // The attribute records of one attribute number, in order.
    std::vector<ChartRecord> OfAttribute(SHORT nAttribute) const;
    void Clear() { m_records.clear(); }

private:
    std::vector<ChartRecord> m_records;
};
