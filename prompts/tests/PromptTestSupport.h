// Helpers of the prompt tests: SQL nodes that show what a prompt built
// ("NUM:5", "CHAR:abc", "(NUM:1|NUM:2)", "MARK:name"), archives over memory
// with a chosen mode or report build, and the prompt layer installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ArchiveMode.h"
#include "CExpr.h"
#include "ParameterMarkers.h"
#include "PromptLayer.h"
#include "PromptSqlNodes.h"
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

// Text nodes that name the kind of node a prompt asked for.
class TextSqlNodes : public IPromptSqlNodes {
public:
    CExpr* MakeLiteral(PromptLiteralKind kind, const CString& text) override {
        static const char* const kNames[] = {"NUM", "CHAR", "DATE", "TIME", "TS", "IVL"};
        return Opaque(CString(kNames[static_cast<int>(kind)]) + ":" + text);
    }
    CExpr* MakeList(std::vector<CExpr*>& items) override {
        CString text = "(";
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) text += "|";
            items[i]->GenerateSql(text);
            delete items[i];
        }
        items.clear();
        return Opaque(text + ")");
    }
    CExpr* MakeValueMarker(const CString& name, int dataType) override {
        CString text;
        text.Format("MARK:%s:%d", static_cast<const char*>(name), dataType);
        return Opaque(text);
    }
    CExpr* MakeSubquery(const CString& sqlText, const CString&) override { return Opaque("(" + sqlText + ")"); }

private:
    static CExpr* Opaque(const CString& text) {
        auto* node = new CExprOpaque;
        node->SetSqlText(text, TRUE);
        return node;
    }
};

// The SQL text of a node (which it deletes); "<null>" for none.
inline CString SqlOf(CExpr* node) {
    if (node == nullptr) return "<null>";
    CString text;
    node->GenerateSql(text);
    delete node;
    return text;
}

// Every prompt test: the layer installed, text nodes, markers reset.
class PromptTest : public ::testing::Test {
protected:
    PromptTest() : m_previous(SetPromptSqlNodes(&m_nodes)) {
        InstallPromptLayer();
        ResetParameterMarkers();
    }
    ~PromptTest() override {
        ResetParameterMarkers();
        SetPromptSqlNodes(m_previous);
    }

    TextSqlNodes m_nodes;
    IPromptSqlNodes* m_previous;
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
    LoadingReportScope loading(reportBuild != 0 ? &report : nullptr);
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

}  // namespace prompttest
