// The output file of one publish run: the document is written to a file of
// our own beside the target (created exclusively, so that nothing else is
// overwritten), which Commit renames over the target. A run that does not
// commit removes its temporary file: a failed publish leaves an existing
// target as it was and no half-written file.
#pragma once

#include <filesystem>
#include <string>

class PublishTarget {
public:
    // The temporary file is created at once; IsOpen says whether it was.
    // The tag goes into its name (".report.pdf.zelpdf-XXXXXX").
    PublishTarget(const std::filesystem::path& target, const char* lpszTag);
    ~PublishTarget();
    PublishTarget(const PublishTarget&) = delete;
    PublishTarget& operator=(const PublishTarget&) = delete;

    bool IsOpen() const { return !m_temporary.empty(); }
    const std::string& GetTemporaryPath() const { return m_temporary; }
    // Renames the temporary file over the target; false when it cannot
    // (the temporary file is then removed).
    bool Commit();

private:
    std::filesystem::path m_target;
    std::string m_temporary;
};
