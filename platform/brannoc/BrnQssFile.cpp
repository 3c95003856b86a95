/*
 * Opens a snapshot's compound file, turns its column part into cell shapes and offsets, and hands
 * out readers that walk the rows. Open must succeed first, because it sets the row start, row
 * width and row count that NewReader passes on. Each reader works on its own clone of the stream,
 * so several can run over one file without moving each other. Next fills the caller's buffer with
 * one row, and Cell then picks a value out of that buffer by the offsets Open computed.
 */
#include "BrnQssFile.h"

#include "Storage.h"

#include <cstring>

const char* const kBrnSnapshotDataStream = "LocalTable";

namespace {

constexpr DWORD kOldVersion = 15105;
// Both versions are read by the same steps; the number only decides whether the file is accepted.
constexpr DWORD kVersion = 15106;

bool ReadExact(IStream* s, void* buf, ULONG n) {
    ULONG got = 0;
    // Read can succeed with fewer bytes than asked for at the end of the stream, so the count is
    // checked as well.
    return SUCCEEDED(s->Read(buf, n, &got)) && got == n;
}

template <class T>
bool ReadLe(IStream* s, T& v) {
    return ReadExact(s, &v, sizeof v);   // little-endian like the machine
}

bool SeekTo(IStream* s, std::uint64_t pos) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(pos);
    return SUCCEEDED(s->Seek(at, STREAM_SEEK_SET, nullptr));
}

// The cell shape of a column record; false for a type that cannot be read.
bool ShapeOfRecord(std::int32_t type, DWORD width, WORD precision, WORD scale, BrnTypeShape& shape) {
    shape = {};
    shape.sqlType = static_cast<SHORT>(type);
    shape.length = width;
    shape.precision = static_cast<SHORT>(precision);
    shape.scale = static_cast<SHORT>(scale);
    DWORD need = 1;
    switch (type) {
    case BRN_TYPE_CHAR: need = 1; break;
    case BRN_TYPE_VARCHAR: need = 2; break;
    case BRN_TYPE_SMALLINT: need = 2; break;
    // One type code covers several integer sizes, so the width must be one of these exactly, not
    // just large enough.
    case BRN_TYPE_INTEGER: return width == 1 || width == 2 || width == 4;
    case BRN_TYPE_DECIMAL: need = BrnDecimalBytes(precision); return precision > 0 && width >= need;
    case BRN_TYPE_REAL: need = 4; break;
    case BRN_TYPE_DOUBLE: need = 8; break;
    case BRN_TYPE_BIGINT: need = 8; break;
    case BRN_TYPE_DATE: need = 4; break;
    case BRN_TYPE_TIME: need = 4; break;
    case BRN_TYPE_TIMESTAMP: need = 8; break;
    case BRN_TYPE_INTERVAL: need = 8; break;
    default: return false;
    }
    return width >= need;
}

}  // namespace

BrnQssFile::BrnQssFile() = default;

BrnQssFile::~BrnQssFile() {
    if (stream_) stream_->Release();
    if (storage_) storage_->Release();
}

bool BrnQssFile::Open(const std::string& storedPath, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "the snapshot file " + storedPath + " " + why;
        return false;
    };
    if (FAILED(StgOpenStorage(storedPath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage_))) {
        // The destructor releases any pointer that is not null, so a failed open must leave null
        // here.
        storage_ = nullptr;
        return fail("cannot be opened");
    }
    // Compound files require exclusive sharing for the streams inside them, which is why readers
    // clone this stream instead of opening it again.
    if (FAILED(storage_->OpenStream(kBrnSnapshotDataStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream_))) {
        stream_ = nullptr;
        return fail("holds no snapshot data");
    }
    STATSTG st;
    if (FAILED(stream_->Stat(&st, STATFLAG_NONAME))) return fail("cannot be read");
    const std::uint64_t size = st.cbSize.QuadPart;
    DWORD partSize = 0, version = 0, rowCount = 0, columnCount = 0, width = 0;
    WORD nameLength = 0;
    if (!ReadLe(stream_, partSize) || !ReadLe(stream_, version) || !ReadLe(stream_, rowCount) ||
        !ReadLe(stream_, nameLength))
        return fail("is damaged (no column part)");
    if (version != kVersion && version != kOldVersion) return fail("has an unknown version " + std::to_string(version));
    std::vector<char> skip(nameLength);
    if (nameLength && !ReadExact(stream_, skip.data(), nameLength)) return fail("is damaged (file name)");
    if (!ReadLe(stream_, columnCount) || !ReadLe(stream_, width)) return fail("is damaged (column count)");
    // Without columns the row width would be 0, and the row count below divides by it.
    if (columnCount == 0 || columnCount > 32767) return fail("has no columns that can be read");
    DWORD offset = 0;
    for (DWORD c = 0; c < columnCount; ++c) {
        std::int32_t type = 0;
        DWORD cellWidth = 0, always = 0, nullable = 0;
        WORD precision = 0, scale = 0, m = 0;
        if (!ReadLe(stream_, type) || !ReadLe(stream_, cellWidth) || !ReadLe(stream_, precision) ||
            !ReadLe(stream_, scale) || !ReadLe(stream_, always) || !ReadLe(stream_, nullable) || !ReadLe(stream_, m))
            return fail("is damaged (column " + std::to_string(c + 1) + ")");
        BrnQssColumn col;
        col.name.resize(m);
        if (m && !ReadExact(stream_, col.name.data(), m)) return fail("is damaged (column name)");
        if (!ShapeOfRecord(type, cellWidth, precision, scale, col.shape))
            return fail("has a column " + col.name + " of a type that cannot be read");
        col.nullable = nullable != 0;
        // Cells follow each other without gaps: a nullable 4-byte column at offset 0 takes 5 bytes
        // with its null byte, so the next one starts at 5.
        col.offset = offset;
        offset += cellWidth + (col.nullable ? 1 : 0);
        if (offset > (1u << 26)) return fail("has rows too wide to be read");
        columns_.push_back(std::move(col));
    }
    if (offset != width) return fail("is damaged (its row width does not match its columns)");
    // The part size does not count its own 4 bytes. With a part size of 100 the rows start at 104,
    // and a stream of 1104 bytes with rows of 50 holds 20 of them; a partial row at the end is
    // dropped by the division.
    firstRow_ = static_cast<std::uint64_t>(partSize) + 4;
    if (firstRow_ > size) return fail("is damaged (column part beyond its end)");
    rowWidth_ = width;
    // The row count field is filled only when asked: the rows run to the
    // end of the stream.
    rows_ = (size - firstRow_) / width;
    return true;
}

std::unique_ptr<BrnQssReader> BrnQssFile::NewReader(std::string& error) const {
    IStream* clone = nullptr;
    if (!stream_ || FAILED(stream_->Clone(&clone))) {
        error = "the snapshot data cannot be read";
        return nullptr;
    }
    // The reader takes over the clone and releases it, also when Rewind fails below. Rewind is
    // needed because a clone starts at the original's current position.
    auto r = std::make_unique<BrnQssReader>(clone, firstRow_, rowWidth_, rows_);
    if (!r->Rewind()) {
        error = "the snapshot data cannot be read";
        return nullptr;
    }
    return r;
}

BrnValue BrnQssFile::Cell(const BYTE* row, size_t column) const {
    const BrnQssColumn& c = columns_.at(column);
    const BYTE* at = row + c.offset;
    // The null byte sits right after the value, so it is looked at before any decoding.
    if (c.nullable && at[c.shape.length] != 0) return BrnValue::MakeNull();
    BrnValue v = BrnDecodeValue(c.shape, at);
    // A cell of nothing but blanks becomes an empty text, not a null.
    if (c.shape.sqlType == BRN_TYPE_CHAR) {
        // Fixed-width text (and long values) are padded with blanks.
        while (!v.s.empty() && (v.s.back() == ' ' || v.s.back() == '\0')) v.s.pop_back();
    }
    return v;
}

BrnQssReader::BrnQssReader(IStream* stream, std::uint64_t firstRow, DWORD rowWidth, std::uint64_t rows)
    : stream_(stream), firstRow_(firstRow), rowWidth_(rowWidth), rows_(rows) {}

BrnQssReader::~BrnQssReader() { stream_->Release(); }

bool BrnQssReader::Rewind() {
    index_ = 0;
    // A successful seek also clears an earlier read error, so the reader can be used again.
    failed_ = !SeekTo(stream_, firstRow_);
    return !failed_;
}

bool BrnQssReader::Next(std::vector<BYTE>& row) {
    if (failed_ || index_ >= rows_) return false;
    row.resize(rowWidth_);
    if (!ReadExact(stream_, row.data(), rowWidth_)) {
        // Stays set until Rewind, so later calls do not go on from an unknown position.
        failed_ = true;
        return false;
    }
    ++index_;
    return true;
}
