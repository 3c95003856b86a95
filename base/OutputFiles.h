// Writing the program's output files (published reports, exports) so that
// a run that fails never replaces what was there: the run writes a file (or
// a folder) of its own beside the target, created exclusively, and the
// target takes its place only when every write and the close succeeded.
//
// Every output gets the mode that the user's umask gives a new file, and an
// existing target the user may not write is refused with the system's
// message, as writing into it in place would be (renaming over a file needs
// only the folder's permission, which would replace a read-only file without
// a word).
#pragma once

#include <sys/types.h>

#include <ctime>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

// 0666 less the process's umask.
mode_t NewOutputFileMode();

// Empty when the target may be replaced (or is not there); otherwise the
// system's text of the refusal ("Permission denied"). A file without any
// write permission is read-only for the superuser too.
std::string OutputTargetRefusal(const std::filesystem::path& target);

// The system's text of the error number.
std::string SystemErrorText(int nErrno);

// A temporary file beside the target (".name.tag-XXXXXX"), with the mode of
// a new file, removed again unless committed.
class OutputTempFile {
public:
    OutputTempFile(const std::filesystem::path& target, const char* lpszTag);
    ~OutputTempFile();
    OutputTempFile(const OutputTempFile&) = delete;
    OutputTempFile& operator=(const OutputTempFile&) = delete;

    // False (with the reason in GetError) when the file could not be made.
    bool IsOpen() const { return !m_temporary.empty(); }
    const std::string& GetPath() const { return m_temporary; }
    const std::string& GetError() const { return m_error; }

    // Flushes the written file to the disk and renames it over the target;
    // false with the reason (the temporary file is then removed). A target
    // that became read-only meanwhile is refused.
    bool Commit(std::string& error);

private:
    std::filesystem::path m_target;
    std::string m_temporary;
    std::string m_error;
};

// A temporary folder beside the files a run writes (".base.tag-XXXXXX" in
// the target folder), removed with what it holds unless committed. For runs
// that write several files that belong together (an HTML publish).
class OutputTempFolder {
public:
    // What becomes of the earlier run's files once a commit has exchanged
    // the folders (see Commit).
    enum class OldFiles {
        // Removed before Commit returns.
        RemovedAtCommit,
        // Removed by a process of their own, started by Commit, that the
        // program does not wait for: a publish over thousands of earlier
        // files ends as soon as the new ones are in place, and a program
        // that ends at once (a batch job) still leaves no old files behind.
        // Where no such process can start they are removed at the commit.
        RemovedAfterCommit,
    };
    OutputTempFolder(const std::filesystem::path& folder, const std::string& baseName, const char* lpszTag,
                     OldFiles oldFiles = OldFiles::RemovedAtCommit);
    ~OutputTempFolder();
    OutputTempFolder(const OutputTempFolder&) = delete;
    OutputTempFolder& operator=(const OutputTempFolder&) = delete;

    bool IsOpen() const { return !m_temporary.empty(); }
    const std::filesystem::path& GetPath() const { return m_temporary; }
    const std::string& GetError() const { return m_error; }

    // Reads the names the target folder holds now, for MoveNewFile; false
    // when the folder cannot be read (then nothing moves before Commit).
    bool ListTarget();
    // Moves a finished file of the run into the target folder at once when
    // the folder held other files when it was listed and none of its name,
    // nor holds one now: such a move replaces nothing, so a run that does
    // not commit takes it back by removing the file again. Any other file
    // waits for Commit. The files of a long run then take their places
    // while it goes on. A folder that held nothing takes the whole run at
    // the commit instead (see Commit). May run on another thread than the
    // rest, one call at a time, and only between ListTarget and Commit.
    void MoveNewFile(const std::string& name);

    // Puts every file of the temporary folder in the target folder; false
    // with the reason. Every file it replaces is checked once before
    // anything moves: a read-only one refuses the whole run (and the files
    // moved early are taken back).
    //  - When the target folder holds no file but those the run writes (an
    //    empty folder, or the earlier run of the same publish), the
    //    temporary folder, given the target's permissions, takes the
    //    target's place in one exchange of the two folders, and the earlier
    //    files go with the old folder: no file is moved one by one, and the
    //    new files appear all at once; the old folder goes as the
    //    constructor was told.
    //  - Otherwise (other files in the folder, a folder that is a link, a
    //    mount point or another user's, or a system that cannot exchange)
    //    each file is moved into the target folder, the named file last
    //    (the main file, so that it never links files that are not in
    //    place yet).
    bool Commit(const std::string& lastName, std::string& error);

private:
    // The files moved early, removed again from the target folder (each
    // only while it is still the file that was moved).
    void TakeBackMovedFiles();
    // The two folders' descriptors, which the moves go between (no path is
    // walked again for each file); false with errno set when one fails.
    bool OpenFolders();
    void CloseFolders();
    // The exchange of the whole folder (see Commit), once every file of the
    // target folder is known to be one the run writes again (none is lost
    // with the old folder); false, with no file of the target folder
    // changed, when it cannot be made.
    bool ExchangeFolders();
    // The files of a folder that is no publication's any more, and the
    // folder, removed as far as they can be (now, or by a process of its
    // own as m_oldFiles says).
    void RemoveOldFolder(int nParentFd, const std::string& name) const;

    std::filesystem::path m_folder;
    std::filesystem::path m_temporary;
    std::string m_error;
    OldFiles m_oldFiles;
    std::unordered_set<std::string> m_targetNames;
    bool m_bTargetListed = false;
    // The target folder held nothing when it was listed: the run waits to
    // take its place whole.
    bool m_bTargetEmpty = false;
    int m_nTemporaryFd = -1;
    int m_nTargetFd = -1;
    struct MovedFile {
        std::string name;
        ino_t inode = 0;
        timespec changed{};
    };
    std::vector<MovedFile> m_moved;
};
