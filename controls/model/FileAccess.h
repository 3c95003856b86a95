// Whether a file exists and whether someone holds it, before a file is
// created, overwritten or appended to. Nothing is shown to the user.
#pragma once

enum FileAccessState {
    kFileNotFound = 0,
    kFilePathNotFound = 1,   // a folder of the path is missing
    kFileNotOpenable = 5,    // neither for writing nor for reading
    kFileFree = 6,           // openable for reading and writing, and no one holds a lock on it
    kFileInUse = 7,          // there, but locked by someone or only readable
    kFileOtherError = 8,
};

// The state of the file at path. "In use" means a lock held on it (a
// program that keeps the file open without a lock is not seen).
int GetFileAccessState(const char* path);
