// A local snapshot file read as a table: the compound file's data stream
// holds a column part (22-byte records with names) and then fixed-width
// rows, each value in the layer's row layout of its type followed by a null
// byte when the column is nullable; long values are blank-padded text.
#pragma once

#include "BrnRowLayout.h"
#include "BrnTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IStorage;
class IStream;

// The data stream's name inside a snapshot file (the snapshot writer uses
// the same name).
extern const char* const kBrnSnapshotDataStream;

struct BrnQssColumn {
    std::string name;
    BrnTypeShape shape;   // the cell's type and width
    bool nullable = false;
    DWORD offset = 0;     // of the cell in a row
};

class BrnQssReader;

class BrnQssFile {
public:
    BrnQssFile();
    ~BrnQssFile();
    BrnQssFile(const BrnQssFile&) = delete;
    BrnQssFile& operator=(const BrnQssFile&) = delete;

    // Opens the file at a stored path and reads its column part; false with
    // a reason when it is no readable snapshot.
    bool Open(const std::string& storedPath, std::string& error);

    const std::vector<BrnQssColumn>& Columns() const { return columns_; }
    DWORD RowWidth() const { return rowWidth_; }
    std::uint64_t RowCount() const { return rows_; }
    // A reader over the rows, from the first; each reader has its own place.
    std::unique_ptr<BrnQssReader> NewReader(std::string& error) const;
    // The value of a column in a row's bytes (null by its indicator).
    BrnValue Cell(const BYTE* row, size_t column) const;

private:
    IStorage* storage_ = nullptr;
    IStream* stream_ = nullptr;
    std::vector<BrnQssColumn> columns_;
    DWORD rowWidth_ = 0;
    std::uint64_t firstRow_ = 0;
    std::uint64_t rows_ = 0;
};

class BrnQssReader {
public:
    BrnQssReader(IStream* stream, std::uint64_t firstRow, DWORD rowWidth, std::uint64_t rows);
    ~BrnQssReader();
    BrnQssReader(const BrnQssReader&) = delete;
    BrnQssReader& operator=(const BrnQssReader&) = delete;

    // Back to the first row.
    bool Rewind();
    // The next row into row (RowWidth bytes); false at the end or on a read
    // error (failed() tells which).
    bool Next(std::vector<BYTE>& row);
    bool Failed() const { return failed_; }
    std::uint64_t Index() const { return index_; }

private:
    IStream* stream_;
    std::uint64_t firstRow_;
    DWORD rowWidth_;
    std::uint64_t rows_;
    std::uint64_t index_ = 0;
    bool failed_ = false;
};
