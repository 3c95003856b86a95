/*
 * Turns the logged bytes back into numbers and picks out the records of one attribute number,
 * leaving the log itself unchanged.
 */
#include "ChartRecordLog.h"

std::vector<SHORT> ChartRecord::Words() const {
    std::vector<SHORT> words;
    // Testing i + 1 drops an odd last byte and keeps an empty value from underflowing the unsigned
    // size.
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        words.push_back(static_cast<SHORT>(value[i] | (value[i + 1] << 8)));
    }
    return words;
}

std::vector<ChartRecord> ChartRecordLog::OfAttribute(SHORT nAttribute) const {
    std::vector<ChartRecord> found;
    for (const ChartRecord& record : m_records) {
        const bool isAttribute = record.call == ChartRecord::Call::attrSI || record.call == ChartRecord::Call::attrSL ||
                                 record.call == ChartRecord::Call::attr;
        if (isAttribute && record.attribute == nAttribute) {
            found.push_back(record);
        }
    }
    return found;
}
