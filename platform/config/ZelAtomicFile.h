// Whole-file reads and crash-safe whole-file writes for settings files.
#pragma once

#include <string>

// Reads the whole file into `out`. False when it cannot be opened; a read
// error part-way keeps what was read before it (and still answers true), so
// that a damaged file is used as far as it is readable.
bool ZelReadWholeFile(const std::string& path, std::string& out);

// Replaces the file by `data`: writes a temporary file in the same folder,
// flushes it to disk, renames it over the target and flushes the folder. On
// any failure the old file is left untouched and the temporary file removed.
// An existing file keeps its mode; a new file gets mode 0600, or with
// ZelNewFileMode::Readable the mode 0666 less the process's umask (files
// meant for people to read, such as reports).
enum class ZelNewFileMode { OwnerOnly, Readable };
bool ZelWriteFileAtomic(const std::string& path, const std::string& data,
                        ZelNewFileMode newFileMode = ZelNewFileMode::OwnerOnly);

// Test seam: when set, called at each step ("create", "write", "sync",
// "rename"); answering false makes that step fail as if the system refused it.
using ZelAtomicWriteFaultHook = bool (*)(const char* step);
void ZelSetAtomicWriteFaultHook(ZelAtomicWriteFaultHook hook);
