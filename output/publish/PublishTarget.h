// The output file of one publish run: the document is written to a file of
// our own beside the target (created exclusively, so that nothing else is
// overwritten, with the mode of a new file of the user), which Commit renames
// over the target. A run that does not commit removes its temporary file: a
// failed publish leaves an existing target as it was and no half-written
// file. A read-only target is refused, before the run and at the commit.
#pragma once

#include "OutputFiles.h"

#include <filesystem>
#include <string>

class PublishTarget {
public:
    // The temporary file is created at once; IsOpen says whether it was.
    // The tag goes into its name (".report.pdf.zelpdf-XXXXXX").
    PublishTarget(const std::filesystem::path& target, const char* lpszTag);

    // False with the reason when the target may not be replaced or the
    // temporary file could not be made.
    bool IsUsable(std::string& error) const;
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& GetTemporaryPath() const { return m_file.GetPath(); }
    // Renames the temporary file over the target; false with the reason when
    // it cannot (the temporary file is then removed).
    bool Commit(std::string& error) { return m_file.Commit(error); }

private:
    std::filesystem::path m_target;
    OutputTempFile m_file;
};
