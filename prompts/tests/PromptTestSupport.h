// Helpers of the prompt tests: the SQL text of the nodes prompts build, a
// generation run to build them in, archives over memory with a chosen mode
// or report build, and the prompt layer installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ArchiveMode.h"
#include "AtPromptHolder.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "CExpr.h"
#include "ParameterMarkers.h"
#include "PromptLayer.h"
#include "SqlGenerationRun.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"

namespace prompttest {

using zeltest::Bytes;
using zeltest::Byte;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

// The SQL text of a node (which it deletes); "<null>" for none.
inline CString SqlOf(CExpr* node) {
    if (node == nullptr) return "<null>";
    CString text;
    node->GenerateSql(text);
    delete node;
    return text;
}

// The values joined by "|".
inline CString JoinedValues(const CStringArray& values) {
    CString text;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) text += (i > 0 ? "|" : "") + values[i];
    return text;
}

// Every prompt test: the layer installed, and a generation run of its own
// (markers off until a test switches them on).
class PromptTest : public ::testing::Test {
protected:
    PromptTest() { InstallPromptLayer(); }
    // A fresh run in place of the test's (its markers start again at 1).
    void NewRun() {
        m_scope.reset();
        m_run = std::make_unique<SqlGenerationRun>();
        m_scope = std::make_unique<SqlGenerationScope>(*m_run);
    }
    void MarkersOn() {
        m_run->SetParameterMarkerMode(TRUE);
        m_run->SetNumberedMarkers(TRUE);
    }

    std::unique_ptr<SqlGenerationRun> m_run = std::make_unique<SqlGenerationRun>();
    std::unique_ptr<SqlGenerationScope> m_scope = std::make_unique<SqlGenerationScope>(*m_run);
};

// The bytes of an object record written in an archive mode.
inline Bytes StoreInMode(const CObject* object, int mode) {
    ArchiveModeScope scope(mode);
    return zeltest::StoreObject(object);
}

// Reads an object of kind T in an archive mode, as a report of that build
// would (0: no report is being loaded); the caller owns it.
template <class T>
T* LoadInMode(const Bytes& bytes, int mode, WORD reportBuild = 0) {
    ArchiveModeScope scope(mode);
    zeltest::TestReport report(reportBuild);
    zeltest::ReportBeingRead loading(reportBuild != 0 ? &report : nullptr);
    return zeltest::LoadObject<T>(bytes);
}

// An object copied through an archive in a mode (store, then load).
template <class T>
T* CopyInMode(const T* object, int mode) {
    return LoadInMode<T>(StoreInMode(object, mode), mode);
}

// Deletes a counted object once nobody else holds it.
struct ReleaseDeleter {
    void operator()(ZelObject* object) const {
        if (object != nullptr) object->Release();
    }
};
template <class T>
using Owned = std::unique_ptr<T, ReleaseDeleter>;

// A type-in prompt of the name and data type.
inline AtPrompt* TypeIn(const char* name, int dataType = 3) {
    auto* p = new AtTypeInPrompt;
    p->SetName(name);
    p->SetDataType(dataType);
    return p;
}

// A report pick-list prompt of the name, reading the report at source.
inline AtReportPickListPrompt* ReportPick(const char* name, const char* source) {
    auto* p = new AtReportPickListPrompt;
    p->SetName(name);
    p->SetReportPath(source);
    return p;
}

// The names of the list's prompts, each followed by ";" ("-" for an empty holder).
inline CString Names(const AtPromptHolder::List& list) {
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* p = list.GetNext(pos)->Get();
        text += p != nullptr ? p->GetName() : CString("-");
        text += ";";
    }
    return text;
}

}  // namespace prompttest
