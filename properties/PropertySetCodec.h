// The byte form of a property-set stream, as other programs write and read
// it: a header (byte order 0xFFFE, format version, system id, class id and
// one FMTID/offset pair per section), then each section with its size, its
// id/offset table, the dictionary of names (id 0, untyped), the code page
// (id 1) and the typed values, every value padded to four bytes.
//
// Decoding never trusts a count or a length beyond the bytes present: a
// damaged stream is refused as a whole rather than partly read.
#pragma once

#include "PropVariant.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace metafold {

// One value as stored. Which member holds the content depends on the type:
//   fixed-size scalars and VT_CLSID: `bytes` (exactly their width);
//   VT_LPSTR, VT_BSTR: `text`, UTF-8 without the terminating NUL;
//   VT_LPWSTR: `wideText`, without the terminating NUL;
//   VT_BLOB, VT_BLOB_OBJECT: `bytes`;
//   VT_CF: `clipFormat` and the data bytes after the format tag in `bytes`.
// A value of a type this codec does not decode keeps its type with
// `decoded` false; such values cannot be encoded.
struct StoredValue {
    VARTYPE type = VT_EMPTY;
    bool decoded = true;
    std::vector<std::uint8_t> bytes;
    std::string text;
    std::u16string wideText;
    LONG clipFormat = 0;
};

struct StoredProperty {
    PROPID id = 0;
    StoredValue value;
};

struct StoredSection {
    FMTID fmtid{};
    // Every property but the dictionary, in stream order; the code page is
    // the one with id 1. Ids are unique.
    std::vector<StoredProperty> properties;
    // Id and UTF-8 name of every named property.
    std::vector<std::pair<PROPID, std::string>> dictionary;

    StoredProperty* Find(PROPID id);
    const StoredProperty* Find(PROPID id) const;
};

struct StoredPropertySet {
    WORD formatVersion = 0;
    DWORD systemIdentifier = 0x00020006;  // Windows kind, version 6.0
    CLSID classId{};
    std::vector<StoredSection> sections;

    StoredSection* Find(const FMTID& fmtid);
};

// Fixed byte width of a scalar type's stored value, 0 for types whose length
// is stored with them or that are not scalars this codec knows.
std::size_t FixedValueSize(VARTYPE type);

// True for the types EncodePropertySet accepts.
bool IsEncodableType(VARTYPE type);

// Parses a whole stream. Strings come back as UTF-8 whatever code page the
// section declares. FALSE (and `out` unspecified) for a damaged stream.
bool DecodePropertySet(const std::uint8_t* data, std::size_t size, StoredPropertySet& out);

// Builds a stream. Every section gets a code-page property first (65001
// unless the section holds one already) and, when it has names, a
// dictionary. FALSE when a value cannot be encoded or the result would not
// fit the format's 32-bit sizes.
bool EncodePropertySet(const StoredPropertySet& set, std::vector<std::uint8_t>& out);

// The stream name under which a storage keeps the property set of an FMTID:
// character 5 followed by "SummaryInformation" or "DocumentSummaryInformation"
// for the two standard sets (the user-defined properties share the second),
// otherwise by the 26 characters that encode the FMTID's 128 bits.
std::string PropertySetStreamName(const FMTID& fmtid);

// The standard FMTIDs.
extern const FMTID FMTID_SummaryInformation;
extern const FMTID FMTID_DocSummaryInformation;
extern const FMTID FMTID_UserDefinedProperties;

}  // namespace metafold
