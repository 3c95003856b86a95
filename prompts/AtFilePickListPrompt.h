// A pick list whose values come from a delimited data file: one value per
// line, or, when the first line holds the delimiter, a use value and a
// display value per line.
#pragma once

#include "AtPickListPrompt.h"
#include "InternalLink.h"

class AtFilePickListPrompt : public AtPickListPrompt {
    DECLARE_SERIAL(AtFilePickListPrompt)
public:
    AtFilePickListPrompt() = default;
    AtFilePickListPrompt(const AtFilePickListPrompt& other);
    AtFilePickListPrompt& operator=(const AtFilePickListPrompt& other);

    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    CString GetDefinitionTextV1() const override;
    CString GetDefinitionText() const override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtFilePickListPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }
    // Reads the file (found through the link; the user is asked for it only
    // when the program may ask). Lines may end with CR LF, LF or CR.
    BOOL LoadPickValues(CStringList* answers, POSITION* position) override;

    CString GetFilePath() const { return m_link.GetTargetPath(); }
    CString GetFileBasePath() const { return m_link.GetBasePath(); }
    void SetFilePath(const char* path) { m_link.SetTargetPathAsIs(path); }
    // The document whose path is the base of the file's path.
    void AttachToDocument(ZelLinkDocument* document) { m_link.SetDocument(document, TRUE); }

    using AtPickListPrompt::Serialize;
    // The pick-list part, then the link's own stored form.
    void Serialize(MFCArchive& ar) override;

private:
    // Reads the lines of the file at path into the pending lists; FALSE
    // when a pair line holds no field (the user has been told).
    BOOL ReadValueFile(const CString& path, int maxValues);

    ZelDocInternalLink m_link;
};
