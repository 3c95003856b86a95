// A pick list whose values come from a column (or a pair of columns) of
// another report's query. That report's own prompts are answered before its
// query runs; a successful load keeps a copy of the source query so that
// loading again does not reopen the report.
#pragma once

#include "AtPickListPrompt.h"

class ZelDocInternalLink;
class ZelLinkDocument;

class AtReportPickListPrompt : public AtPickListPrompt {
    DECLARE_SERIAL(AtReportPickListPrompt)
public:
    AtReportPickListPrompt();
    AtReportPickListPrompt(const AtReportPickListPrompt& other);
    AtReportPickListPrompt& operator=(const AtReportPickListPrompt& other);
    // Deletes the link and the kept source query.
    ~AtReportPickListPrompt() override;

    // Also drops the kept source query.
    void ResetOptions() override;
    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    CString GetDefinitionTextV1() const override;
    CString GetDefinitionText() const override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtReportPickListPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }
    BOOL LoadPickValues(CStringList* answers, POSITION* position) override;

    CString GetReportPath() const;
    void SetReportPath(const char* path);
    CString GetReportBasePath() const;
    void AttachToDocument(ZelLinkDocument* document);
    ZelDocInternalLink& GetLink() const { return *m_pLink; }

    // The columns by name and 1-based number; the values come apart from
    // their display texts when the two columns differ in name or number.
    const CString& GetUseColumnName() const { return m_useColumnName; }
    void SetUseColumnName(const char* name);
    int GetUseColumnNumber() const { return m_useColumnNumber; }
    void SetUseColumnNumber(int number);
    const CString& GetDisplayColumnName() const { return m_displayColumnName; }
    void SetDisplayColumnName(const char* name);
    int GetDisplayColumnNumber() const { return m_displayColumnNumber; }
    void SetDisplayColumnNumber(int number);

    // The copy of the source report's query kept after a successful load
    // (owned; null when none).
    CObject* GetSourceQuery() const { return m_pSourceQuery; }
    void SetSourceQuery(CObject* query);
    void DropSourceQuery() { SetSourceQuery(nullptr); }

    using AtPickListPrompt::Serialize;
    // The pick-list part; the link as an object record; the column names;
    // the column numbers (16 bits each). Reading drops the kept query.
    void Serialize(MFCArchive& ar) override;

private:
    void UpdateUseValuesApart();
    BOOL SourcesEqual(const AtReportPickListPrompt& other) const;

    ZelDocInternalLink* m_pLink;
    CString m_useColumnName;
    int m_useColumnNumber = 0;
    CString m_displayColumnName;
    int m_displayColumnNumber = 0;
    CObject* m_pSourceQuery = nullptr;
};
