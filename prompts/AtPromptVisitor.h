// Visitors of prompts: code that treats the prompt kinds differently does so
// through a prompt's Accept, which calls the visitor's operation of its own
// kind. AtPromptVisitor and AtPromptTask are two parallel families with the
// same slots; V_PromptVisitor and V_PromptTask let every kind fall back to
// the more general one (a file pick list to a pick list, a pick list to a
// prompt), so a concrete visitor overrides only the kinds it cares about.
//
// A result below 0 ends a list's visit-all and is answered by it.
//
// The collections gather the prompts of chosen kinds into a prompt list.
#pragma once

#include "AtPromptHolder.h"

class AtCatalogPickListPrompt;
class AtDataSetPrompt;
class AtFilePickListPrompt;
class AtParameterPrompt;
class AtPickListPrompt;
class AtReportPickListPrompt;
class AtTypeInPrompt;

#define ZEL_PROMPT_VISITOR_SLOTS(qualifier)                          \
    virtual int VisitHolder(AtPromptHolder& holder) qualifier;       \
    virtual int VisitDataSet(AtDataSetPrompt& prompt) qualifier;     \
    virtual int VisitParameter(AtParameterPrompt& prompt) qualifier; \
    virtual int VisitCatalogPickList(AtCatalogPickListPrompt& prompt) qualifier; \
    virtual int VisitReportPickList(AtReportPickListPrompt& prompt) qualifier;   \
    virtual int VisitFilePickList(AtFilePickListPrompt& prompt) qualifier;       \
    virtual int VisitPickList(AtPickListPrompt& prompt) qualifier;   \
    virtual int VisitTypeIn(AtTypeInPrompt& prompt) qualifier;       \
    virtual int VisitPrompt(AtPrompt& prompt) qualifier;

class AtPromptVisitor {
public:
    virtual ~AtPromptVisitor() = default;
    ZEL_PROMPT_VISITOR_SLOTS(= 0)
};

class AtPromptTask {
public:
    virtual ~AtPromptTask() = default;
    ZEL_PROMPT_VISITOR_SLOTS(= 0)
};

#undef ZEL_PROMPT_VISITOR_SLOTS

// Every kind falls back to the more general one; VisitPrompt answers 1 and
// VisitHolder dispatches through the holder's prompt.
class V_PromptVisitor : public AtPromptVisitor {
public:
    int VisitHolder(AtPromptHolder& holder) override { return holder.Accept(*this); }
    int VisitDataSet(AtDataSetPrompt& prompt) override;
    int VisitParameter(AtParameterPrompt& prompt) override;
    int VisitCatalogPickList(AtCatalogPickListPrompt& prompt) override;
    int VisitReportPickList(AtReportPickListPrompt& prompt) override;
    int VisitFilePickList(AtFilePickListPrompt& prompt) override;
    int VisitPickList(AtPickListPrompt& prompt) override;
    int VisitTypeIn(AtTypeInPrompt& prompt) override;
    int VisitPrompt(AtPrompt&) override { return 1; }
};

class V_PromptTask : public AtPromptTask {
public:
    int VisitHolder(AtPromptHolder& holder) override { return holder.Accept(*this); }
    int VisitDataSet(AtDataSetPrompt& prompt) override;
    int VisitParameter(AtParameterPrompt& prompt) override;
    int VisitCatalogPickList(AtCatalogPickListPrompt& prompt) override;
    int VisitReportPickList(AtReportPickListPrompt& prompt) override;
    int VisitFilePickList(AtFilePickListPrompt& prompt) override;
    int VisitPickList(AtPickListPrompt& prompt) override;
    int VisitTypeIn(AtTypeInPrompt& prompt) override;
    int VisitPrompt(AtPrompt&) override { return 1; }
};

// Gathers prompts into a list of holders of its own.
class AtPromptCollection : public V_PromptTask {
public:
    AtPromptCollection() = default;
    AtPromptCollection(const AtPromptCollection& other) : V_PromptTask(other) { *this = other; }
    AtPromptCollection& operator=(const AtPromptCollection& other);

    // Appends a new holder of the holder's prompt; answers 0.
    virtual int Add(AtPromptHolder& holder);
    virtual int AddPrompt(AtPrompt& prompt);

    // Replaces the list's contents by holders of the gathered prompts;
    // answers 0.
    int GetPrompts(AtPromptHolder::List& list) const;
    const AtPromptHolder::List& GetGathered() const { return m_prompts; }

private:
    AtPromptHolder::List m_prompts;
};

// Every prompt of every kind, and every holder visited (empty ones too).
class V_PromptCollection : public AtPromptCollection {
public:
    int VisitHolder(AtPromptHolder& holder) override { return Add(holder); }
    int VisitPrompt(AtPrompt& prompt) override { return AddPrompt(prompt); }
};

// The kinds a user answers: data sets, pick lists of every source, type-ins.
class V_LivePromptCollection : public AtPromptCollection {
public:
    int VisitDataSet(AtDataSetPrompt& prompt) override;
    int VisitPickList(AtPickListPrompt& prompt) override;
    int VisitTypeIn(AtTypeInPrompt& prompt) override;
};

class V_PickListPromptCollection : public AtPromptCollection {
public:
    int VisitPickList(AtPickListPrompt& prompt) override;
};

class V_ReportPickListPromptCollection : public AtPromptCollection {
public:
    int VisitReportPickList(AtReportPickListPrompt& prompt) override;
};

class V_ParameterPromptCollection : public AtPromptCollection {
public:
    int VisitParameter(AtParameterPrompt& prompt) override;
};

class V_DataSetPromptCollection : public AtPromptCollection {
public:
    int VisitDataSet(AtDataSetPrompt& prompt) override;
};
