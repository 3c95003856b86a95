// DIBs in bitmap files, and DIBs stored inside files and archives.
//
// A bitmap file is the 14-byte file header, whose first two bytes are "BM",
// followed by a DIB block. Inside files and archives (report pictures, the
// bitmap library) a DIB is a 32-bit byte count followed by that many bytes.
//
// Both come from outside: a block whose header does not pass CheckDib is
// never handed out, and no count is believed beyond the bytes present.
#pragma once

#include "DibBlock.h"

#include <string>

class CArchive;
class CFile;

// Messages that ValidateBitmapFile answers.

constexpr size_t kBitmapFileHeaderSize = 14;
constexpr WORD kBitmapFileSignature = 0x4D42;  // "BM"

// 0 when the path names a bitmap file whose DIB this program can show;
// otherwise one of the messages above (a file shorter than 14 bytes, without
// "BM", or whose DIB header does not pass CheckDib is not a bitmap file).
UINT ValidateBitmapFile(LPCTSTR lpszPath);

// The DIB of a bitmap file: everything after its 14-byte header. Null when
// the file cannot be read, is no regular file (a FIFO or a device is never
// waited on), is no bitmap file, or its DIB does not pass CheckDib.
DibBlockPtr LoadDibFromBitmapFile(LPCTSTR lpszPath);
// The same for the file of that bare name inside the folder: a name with a
// "/", "." or "..", or a symbolic link in the folder, gives null, so that a
// name from outside never reaches a file elsewhere.
DibBlockPtr LoadDibFromFolderFile(const std::string& folder, const std::string& fileName);
// The same over the bytes of a bitmap file already in memory.
DibBlockPtr LoadDibFromBitmapBytes(const BYTE* pBytes, size_t nBytes);

// Writes the byte count and then the bytes (the DIB's byte size for a block
// that passes CheckDib, else the whole block; 0 and nothing for none). A file
// is flushed after the count.
void StoreDib(CFile& file, const DibBlock* pDib);
void StoreDib(CArchive& ar, const DibBlock* pDib);

// Reads what StoreDib wrote. A file: null for a count of 0, a count beyond
// the file's end or the block limit, or bytes that do not pass CheckDib (the
// position is then after the bytes when they were present). An archive: the
// same, except that a count beyond the bytes left or the block limit throws
// CArchiveException (endOfFile, badIndex), since the stream cannot go on.
DibBlockPtr LoadDib(CFile& file);
DibBlockPtr LoadDib(CArchive& ar);
