/*
 * Turns the bytes of a serialized property set into a StoredPropertySet and back, and derives the
 * stream name that belongs to a format id. Decoding runs from the header through the section table
 * to each section's code page, dictionary and values, with a bounds-checked Reader limiting what a
 * damaged length or offset can reach. Encoding runs from the inside out: values become padded byte
 * blocks, blocks become sections, and the header comes last because its version depends on what
 * the sections contain. FixedValueSize serves both directions, so they agree on the width of each
 * plain type. Failures are returned as false, and the output object may then be partly filled.
 */
#include "PropertySetCodec.h"

#include "TextConversion.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace metafold {

const FMTID FMTID_SummaryInformation = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
const FMTID FMTID_DocSummaryInformation = {0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
// Differs from the id above only in Data1. Both ids map to the same stream name in
// PropertySetStreamName, so the two kinds of section share one stream.
const FMTID FMTID_UserDefinedProperties = {0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

namespace {

// Written low byte first, so a stream begins with the bytes FE FF.
constexpr WORD kByteOrderMark = 0xFFFE;
// Byte order 2, version 2, system identifier 4, class id 16 and section count 4 make 28.
constexpr std::size_t kHeaderSize = 28;
// A 16-byte format id followed by a 4-byte offset from the start of the stream.
constexpr std::size_t kSectionEntrySize = 20;
// Names up to this many characters (NUL included) fit a version-0 set.
constexpr std::size_t kVersion0NameLimit = 128;

// ---- reading -------------------------------------------------------------

// A bounded view of bytes; every read checks the remaining length.
class Reader {
public:
    // Borrows the bytes without copying them, so the buffer must outlive the Reader and each
    // Reader made from it by Sub.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Size() const { return size_; }
    // Compares by subtraction because offset + count could wrap around. With size 10, offset 8 and
    // count 3, the test is 3 <= 2 and fails; an offset equal to the size passes for a count of 0.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }

    bool U16(std::size_t offset, WORD& v) const {
        if (!Has(offset, 2)) return false;
        v = static_cast<WORD>(data_[offset] | (data_[offset + 1] << 8));
        return true;
    }
    bool U32(std::size_t offset, DWORD& v) const {
        if (!Has(offset, 4)) return false;
        // Each byte is widened to DWORD before the shift, since shifting a high byte as a plain
        // int by 24 could run into the sign bit.
        v = static_cast<DWORD>(data_[offset]) | (static_cast<DWORD>(data_[offset + 1]) << 8) |
            (static_cast<DWORD>(data_[offset + 2]) << 16) | (static_cast<DWORD>(data_[offset + 3]) << 24);
        return true;
    }
    bool Guid(std::size_t offset, GUID& g) const {
        // One check covers all 16 bytes, which is why the results of the smaller reads below are
        // ignored. The first three fields are stored low byte first, the last eight bytes in plain
        // order.
        if (!Has(offset, 16)) return false;
        DWORD d1 = 0;
        WORD d2 = 0, d3 = 0;
        U32(offset, d1);
        U16(offset + 4, d2);
        U16(offset + 6, d3);
        g.Data1 = d1;
        g.Data2 = d2;
        g.Data3 = d3;
        std::memcpy(g.Data4, data_ + offset + 8, 8);
        return true;
    }
    // Unlike the reads above, At and Sub check nothing. The caller must have proved the range with
    // Has or an equivalent test first.
    const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }
    Reader Sub(std::size_t offset, std::size_t count) const { return Reader(data_ + offset, count); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Length of a stored 8-bit or UTF-16 text up to its first NUL.
std::size_t TextLengthBeforeNul(std::uint16_t codePage, const std::uint8_t* p, std::size_t size) {
    if (codePage == CP_WINUNICODE) {
        // Steps by whole two-byte units, so zero bytes from two neighbouring characters are not
        // taken for a terminator: 41 00 00 01 is two characters, not an end. The result is in
        // bytes, not characters.
        for (std::size_t i = 0; i + 1 < size; i += 2)
            if (p[i] == 0 && p[i + 1] == 0) return i;
        // Without a terminator the whole text counts, less a trailing odd byte that cannot form a
        // character.
        return size & ~std::size_t{1};
    }
    const void* nul = std::memchr(p, 0, size);
    return nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p) : size;
}

// Reads one value: a 16-bit type, two bytes that are skipped, then the payload at offset + 4.
// Offsets are relative to the section. False means the value does not fit in the section or its
// size is impossible, and the callers then reject the whole set.
bool DecodeValue(const Reader& section, std::size_t offset, std::uint16_t codePage, StoredValue& value) {
    WORD type = 0;
    if (!section.U16(offset, type)) return false;
    value.type = type;
    const std::size_t at = offset + 4;
    if (!section.Has(offset, 4)) return false;

    if (type == VT_EMPTY || type == VT_NULL) return true;

    // Fixed-width payloads are kept as raw stored bytes, low byte first, so EncodeValue can write
    // them back without conversion.
    if (const std::size_t width = FixedValueSize(type); width != 0) {
        if (!section.Has(at, width)) return false;
        value.bytes.assign(section.At(at), section.At(at) + width);
        return true;
    }

    DWORD count = 0;
    switch (type) {
    case VT_LPSTR:
    case VT_BSTR: {
        // The count is in bytes here, even when the code page is UTF-16, and it must fit before
        // the text is searched for a terminator.
        if (!section.U32(at, count) || !section.Has(at + 4, count)) return false;
        const std::size_t length = TextLengthBeforeNul(codePage, section.At(at + 4), count);
        value.text = CodePageToUtf8(codePage, section.At(at + 4), length);
        return true;
    }
    case VT_LPWSTR: {
        // The count is in 16-bit characters here. The remaining room is halved instead of the
        // count being doubled, because doubling a 32-bit count such as 0x80000000 would wrap to 0.
        // With 10 bytes left, up to 5 characters are accepted.
        if (!section.U32(at, count) || count > (section.Size() - std::min(section.Size(), at + 4)) / 2) return false;
        std::u16string text;
        for (DWORD i = 0; i < count; ++i) {
            const std::uint8_t* p = section.At(at + 4 + 2 * std::size_t{i});
            const char16_t c = static_cast<char16_t>(p[0] | (p[1] << 8));
            if (c == 0) break;
            text += c;
        }
        value.wideText = std::move(text);
        return true;
    }
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        if (!section.U32(at, count) || !section.Has(at + 4, count)) return false;
        value.bytes.assign(section.At(at + 4), section.At(at + 4) + count);
        return true;
    case VT_CF: {
        // The size counts the format tag and the data; less than the tag
        // itself is a damaged value.
        DWORD format = 0;
        // The lower limit of 4 also protects the subtraction below: a count of 12 means a 4-byte
        // tag and 8 data bytes, while a count of 3 would make count - 4 wrap.
        if (!section.U32(at, count) || count < 4 || !section.Has(at + 4, count)) return false;
        section.U32(at + 4, format);
        value.clipFormat = static_cast<LONG>(format);
        value.bytes.assign(section.At(at + 8), section.At(at + 8) + (count - 4));
        return true;
    }
    // Such a value does not fail the decode, but EncodeValue refuses it, so a set that still holds
    // one cannot be written back.
    default:
        // Vectors, arrays, variants and indirect values: kept by type only.
        value.decoded = false;
        return true;
    }
}

// Reads the id-to-name table, which has no type tag: an entry count, then an id, a length and the
// name for each entry. The length is in characters, so it is doubled for UTF-16.
bool DecodeDictionary(const Reader& section, std::size_t offset, std::uint16_t codePage,
                      std::vector<std::pair<PROPID, std::string>>& dictionary) {
    DWORD entries = 0;
    if (!section.U32(offset, entries)) return false;
    // The successful read above proves that this position lies within the section, so the
    // subtraction in the next check cannot wrap. Testing the count up front also bounds the loop
    // for a damaged count.
    std::size_t at = offset + 4;
    // Each entry needs at least its id and its length.
    if (entries > (section.Size() - at) / 8) return false;
    const bool wide = codePage == CP_WINUNICODE;
    for (DWORD i = 0; i < entries; ++i) {
        DWORD id = 0, length = 0;
        if (!section.U32(at, id) || !section.U32(at + 4, length)) return false;
        at += 8;
        const std::size_t unit = wide ? 2 : 1;
        if (length > (section.Size() - at) / unit) return false;
        const std::size_t bytes = std::size_t{length} * unit;
        const std::size_t textLength = TextLengthBeforeNul(codePage, section.At(at), bytes);
        std::string name = CodePageToUtf8(codePage, section.At(at), textLength);
        at += bytes;
        // UTF-16 entries are padded to four bytes each.
        if (wide && at % 4 != 0) at += 4 - at % 4;
        // Padding may step past the end when the last name stops short of a multiple of four. In a
        // 30-byte section, 30 is rounded to 32 and pulled back to 30, which keeps the later size
        // subtraction from wrapping.
        if (at > section.Size()) at = section.Size();
        const bool known = std::any_of(dictionary.begin(), dictionary.end(),
                                       [id](const auto& e) { return e.first == id; });
        // The first name given for an id wins; later duplicates are parsed but dropped.
        if (!known) dictionary.emplace_back(id, std::move(name));
    }
    return true;
}

bool DecodeSection(const Reader& stream, std::size_t offset, StoredSection& out) {
    DWORD sectionSize = 0, propertyCount = 0;
    // A section holds at least its own size and its property count, so 8 bytes is the minimum.
    // This is what lets the count be read below without a check.
    if (!stream.U32(offset, sectionSize) || sectionSize < 8 || !stream.Has(offset, sectionSize)) return false;
    // From here on offsets count from the section's start, and no read can leave the section even
    // if the stream goes on.
    const Reader section = stream.Sub(offset, sectionSize);
    section.U32(4, propertyCount);
    // Each table entry is an 8-byte pair of id and offset. Once the table is known to fit, the
    // reads of its entries below cannot fail: for i = 2 they are at 24 and 28.
    if (propertyCount > (section.Size() - 8) / 8) return false;

    // The code page decides how every string of the section is read, so it
    // is looked up before anything else.
    std::uint16_t codePage = CP_UTF8;
    for (DWORD i = 0; i < propertyCount; ++i) {
        DWORD id = 0, at = 0;
        section.U32(8 + 8 * std::size_t{i}, id);
        section.U32(12 + 8 * std::size_t{i}, at);
        WORD type = 0, cp = 0;
        // A code page entry that is out of range or not a VT_I2 is passed over, leaving UTF-8 as
        // the default.
        if (id == PID_CODEPAGE && section.U16(at, type) && type == VT_I2 && section.U16(std::size_t{at} + 4, cp)) {
            codePage = cp;
            break;
        }
    }

    bool sawDictionary = false;
    for (DWORD i = 0; i < propertyCount; ++i) {
        DWORD id = 0, at = 0;
        section.U32(8 + 8 * std::size_t{i}, id);
        section.U32(12 + 8 * std::size_t{i}, at);
        // Must be handled before DecodeValue, which would take the dictionary's entry count for a
        // type. Only the first dictionary is used.
        if (id == PID_DICTIONARY) {
            if (sawDictionary) continue;
            sawDictionary = true;
            if (!DecodeDictionary(section, at, codePage, out.dictionary)) return false;
            continue;
        }
        StoredProperty property;
        property.id = id;
        if (!DecodeValue(section, at, codePage, property.value)) return false;
        // The first property with an id wins. A duplicate is still decoded, so a damaged one fails
        // the section. The code page is kept as an ordinary property too, which is how
        // EncodeSection finds it again.
        if (out.Find(id) == nullptr) out.properties.push_back(std::move(property));
    }
    return true;
}

// ---- writing -------------------------------------------------------------

class Writer {
public:
    // Appends to the caller's vector, which must outlive the Writer; several Writers can follow
    // each other on the same vector.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void U16(WORD v) {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(DWORD v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Guid(const GUID& g) {
        U32(g.Data1);
        U16(g.Data2);
        U16(g.Data3);
        out_.insert(out_.end(), g.Data4, g.Data4 + 8);
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // Pads relative to the start of the vector, not of the value. EncodeSection gives each value
    // an empty vector, so every block is a multiple of four long and the offsets stay aligned.
    void Pad4() {
        while (out_.size() % 4 != 0) out_.push_back(0);
    }
    void PutU32At(std::size_t offset, DWORD v) {
        for (int i = 0; i < 4; ++i) out_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

// Sizes and offsets are stored in 32 bits, so this is tested before a cast that would silently cut
// off the high bits.
bool FitsDword(std::size_t n) { return n <= std::numeric_limits<DWORD>::max(); }

// Appends one value in the layout DecodeValue reads. On failure the bytes already appended stay in
// the vector, so the caller must discard it.
bool EncodeValue(const StoredValue& value, std::vector<std::uint8_t>& out) {
    if (!value.decoded || !IsEncodableType(value.type)) return false;
    Writer w(out);
    w.U16(value.type);
    w.U16(0);
    const VARTYPE type = value.type;
    if (type == VT_EMPTY || type == VT_NULL) return true;
    if (const std::size_t width = FixedValueSize(type); width != 0) {
        // A byte count that disagrees with the type would shift the meaning of the stored value,
        // so it is refused instead of being cut or filled.
        if (value.bytes.size() != width) return false;
        w.Bytes(value.bytes.data(), width);
        w.Pad4();
        return true;
    }
    switch (type) {
    case VT_LPSTR:
    case VT_BSTR:
        if (!FitsDword(value.text.size() + 1)) return false;
        // The stored length includes the terminator, which the text itself does not hold. "abc" is
        // written with length 4 and takes 2 + 2 + 4 + 4 = 12 bytes.
        w.U32(static_cast<DWORD>(value.text.size() + 1));
        w.Bytes(value.text.data(), value.text.size());
        out.push_back(0);
        break;
    case VT_LPWSTR:
        if (!FitsDword(value.wideText.size() + 1)) return false;
        // Counts characters with the terminator, not bytes, to match the reading side.
        w.U32(static_cast<DWORD>(value.wideText.size() + 1));
        for (char16_t c : value.wideText) w.U16(c);
        w.U16(0);
        break;
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        if (!FitsDword(value.bytes.size())) return false;
        w.U32(static_cast<DWORD>(value.bytes.size()));
        w.Bytes(value.bytes.data(), value.bytes.size());
        break;
    case VT_CF:
        if (!FitsDword(value.bytes.size() + 4)) return false;
        // The size covers the 4-byte format tag as well as the data, mirroring the count - 4 in
        // DecodeValue.
        w.U32(static_cast<DWORD>(value.bytes.size() + 4));
        w.U32(static_cast<DWORD>(value.clipFormat));
        w.Bytes(value.bytes.data(), value.bytes.size());
        break;
    default:
        return false;
    }
    w.Pad4();
    return true;
}

void EncodeDictionary(const std::vector<std::pair<PROPID, std::string>>& dictionary, std::vector<std::uint8_t>& out) {
    Writer w(out);
    w.U32(static_cast<DWORD>(dictionary.size()));
    for (const auto& [id, name] : dictionary) {
        w.U32(id);
        w.U32(static_cast<DWORD>(name.size() + 1));
        w.Bytes(name.data(), name.size());
        out.push_back(0);
    }
    // Names follow each other without gaps; only the end of the whole dictionary is padded, so
    // that the next value starts aligned.
    w.Pad4();
}

bool NeedsVersion1(VARTYPE type) {
    // The mask removes flag bits, so the decision rests on the base type alone.
    switch (type & VT_TYPEMASK) {
    case VT_I1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_DECIMAL:
        return true;
    default:
        return false;
    }
}

// Encodes each value into its own block first, because the table in front of the data needs their
// lengths. needsVersion1 is only ever raised here, so the caller can pass the same flag through
// all sections.
bool EncodeSection(const StoredSection& section, std::vector<std::uint8_t>& out, bool& needsVersion1) {
    // The values in the order they are written: code page, dictionary, rest.
    std::vector<std::pair<PROPID, std::vector<std::uint8_t>>> values;

    std::vector<std::uint8_t> bytes;
    if (const StoredProperty* cp = section.Find(PID_CODEPAGE)) {
        if (cp->value.type != VT_I2 || !EncodeValue(cp->value, bytes)) return false;
    } else {
        StoredValue codePage;
        codePage.type = VT_I2;
        // Stored low byte first: 65001 is 0xFDE9, giving E9 FD.
        codePage.bytes = {static_cast<std::uint8_t>(CP_UTF8 & 0xFF), static_cast<std::uint8_t>(CP_UTF8 >> 8)};
        EncodeValue(codePage, bytes);
    }
    values.emplace_back(PID_CODEPAGE, std::move(bytes));

    if (!section.dictionary.empty()) {
        for (const auto& entry : section.dictionary) {
            // A name of 127 bytes plus its terminator makes 128 and still fits; one byte more
            // requires version 1.
            if (entry.second.size() + 1 > kVersion0NameLimit) needsVersion1 = true;
            if (!FitsDword(entry.second.size() + 1)) return false;
        }
        // The vector was moved from above, so it is cleared to a known empty state before reuse.
        bytes.clear();
        EncodeDictionary(section.dictionary, bytes);
        values.emplace_back(PID_DICTIONARY, std::move(bytes));
    }

    for (const StoredProperty& property : section.properties) {
        // The code page and the dictionary have their own places at the front and must not appear
        // in the table twice.
        if (property.id == PID_CODEPAGE || property.id == PID_DICTIONARY) continue;
        bytes.clear();
        if (!EncodeValue(property.value, bytes)) return false;
        if (NeedsVersion1(property.value.type)) needsVersion1 = true;
        values.emplace_back(property.id, std::move(bytes));
    }

    std::size_t total = 8 + 8 * values.size();
    for (const auto& v : values) total += v.second.size();
    if (!FitsDword(total)) return false;

    Writer w(out);
    w.U32(static_cast<DWORD>(total));
    w.U32(static_cast<DWORD>(values.size()));
    // Data begins right after the table. With the code page alone, the table ends at 8 + 8 = 16,
    // its value takes 8 bytes, and the section's total is 24.
    std::size_t offset = 8 + 8 * values.size();
    for (const auto& v : values) {
        w.U32(v.first);
        w.U32(static_cast<DWORD>(offset));
        offset += v.second.size();
    }
    for (const auto& v : values) w.Bytes(v.second.data(), v.second.size());
    return true;
}

}  // namespace

// Returns a pointer into the vector, which adding or removing properties can invalidate. NULL
// means the id is absent.
StoredProperty* StoredSection::Find(PROPID id) {
    for (auto& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

const StoredProperty* StoredSection::Find(PROPID id) const {
    for (const auto& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

StoredSection* StoredPropertySet::Find(const FMTID& fmtid) {
    for (auto& s : sections)
        if (s.fmtid == fmtid) return &s;
    return nullptr;
}

// Payload width of a type with a fixed size, or 0 for all others. DecodeValue, EncodeValue and
// IsEncodableType all rely on it, so a type added here becomes readable and writable at once.
std::size_t FixedValueSize(VARTYPE type) {
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_ERROR:
    case VT_INT:
    case VT_UINT:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
    case VT_FILETIME:
        return 8;
    case VT_CLSID:
        return 16;
    default:
        return 0;
    }
}

bool IsEncodableType(VARTYPE type) {
    if (FixedValueSize(type) != 0) return true;
    switch (type) {
    // Types with no payload or a variable one report width 0 above, so they are listed here. Each
    // needs its own handling in EncodeValue.
    case VT_EMPTY:
    case VT_NULL:
    case VT_LPSTR:
    case VT_BSTR:
    case VT_LPWSTR:
    case VT_BLOB:
    case VT_BLOB_OBJECT:
    case VT_CF:
        return true;
    default:
        return false;
    }
}

bool DecodePropertySet(const std::uint8_t* data, std::size_t size, StoredPropertySet& out) {
    // Earlier content is dropped even when decoding fails. After a failure the object may hold the
    // header and some sections, so it is meaningful only when the result is true.
    out = StoredPropertySet{};
    if (data == nullptr) return false;
    const Reader stream(data, size);
    WORD byteOrder = 0, version = 0;
    DWORD sectionCount = 0;
    if (!stream.U16(0, byteOrder) || byteOrder != kByteOrderMark) return false;
    if (!stream.U16(2, version) || version > 1) return false;
    if (!stream.U32(4, out.systemIdentifier) || !stream.Guid(8, out.classId)) return false;
    if (!stream.U32(24, sectionCount)) return false;
    // The count was read at offset 24, which proves that size is at least 28, so the subtraction
    // cannot wrap. It also proves the whole section table is present, so its reads below go
    // unchecked.
    if (sectionCount > (size - kHeaderSize) / kSectionEntrySize) return false;
    out.formatVersion = version;

    for (DWORD i = 0; i < sectionCount; ++i) {
        const std::size_t entry = kHeaderSize + kSectionEntrySize * std::size_t{i};
        StoredSection section;
        DWORD offset = 0;
        stream.Guid(entry, section.fmtid);
        stream.U32(entry + 16, offset);
        if (!DecodeSection(stream, offset, section)) return false;
        out.sections.push_back(std::move(section));
    }
    return true;
}

bool EncodePropertySet(const StoredPropertySet& set, std::vector<std::uint8_t>& out) {
    out.clear();
    std::vector<std::vector<std::uint8_t>> sections;
    // Starts from the set's own version, so a set read as version 1 is not lowered; a version 0
    // set is raised when some section needs it.
    bool needsVersion1 = set.formatVersion >= 1;
    for (const StoredSection& section : set.sections) {
        std::vector<std::uint8_t> bytes;
        // All sections are encoded before the header is written, since any of them can still
        // change the version and their sizes determine the offsets.
        if (!EncodeSection(section, bytes, needsVersion1)) return false;
        sections.push_back(std::move(bytes));
    }

    Writer w(out);
    w.U16(kByteOrderMark);
    w.U16(needsVersion1 ? 1 : 0);
    w.U32(set.systemIdentifier);
    w.Guid(set.classId);
    w.U32(static_cast<DWORD>(sections.size()));
    // The first section follows the whole table: with two sections it starts at 28 + 2 * 20 = 68.
    std::size_t offset = kHeaderSize + kSectionEntrySize * sections.size();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        w.Guid(set.sections[i].fmtid);
        if (!FitsDword(offset)) return false;
        w.U32(static_cast<DWORD>(offset));
        offset += sections[i].size();
    }
    // The check in the loop covers where each section starts; this one covers where the last one
    // ends.
    if (!FitsDword(offset)) return false;
    for (const auto& s : sections) w.Bytes(s.data(), s.size());
    return true;
}

std::string PropertySetStreamName(const FMTID& fmtid) {
    if (fmtid == FMTID_SummaryInformation) return "\005SummaryInformation";
    // The control character is written as a full three-digit octal escape. In a hexadecimal escape
    // the D that follows would be read as another digit.
    if (fmtid == FMTID_DocSummaryInformation || fmtid == FMTID_UserDefinedProperties)
        return "\005DocumentSummaryInformation";

    // The 128 bits, least significant bit of the first stored byte first,
    // in groups of five; a group that begins on a byte boundary is written
    // as a capital when it is a letter.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::uint8_t bytes[16];
    std::vector<std::uint8_t> serialized;
    // Serializing first makes the name depend on the stored byte order, not on how the machine
    // lays out a GUID.
    Writer(serialized).Guid(fmtid);
    std::memcpy(bytes, serialized.data(), 16);

    std::string name(1, '\005');
    // 128 bits give 26 groups, the last with only the 3 bits that remain, so the name has 27
    // characters with its prefix. A first byte of 0x05 gives group 5, the letter f, written F
    // because bit 0 begins a byte.
    for (unsigned bit = 0; bit < 128; bit += 5) {
        unsigned group = 0;
        for (unsigned k = 0; k < 5 && bit + k < 128; ++k)
            group |= ((bytes[(bit + k) / 8] >> ((bit + k) % 8)) & 1u) << k;
        char c = kAlphabet[group];
        if (bit % 8 == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name += c;
    }
    return name;
}

}  // namespace metafold
