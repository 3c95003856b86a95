/*
 * Holds the definition of a data set and turns it into an SQL sub-query node, leaving the real
 * work to an installed builder service. The texts of the first successful build are kept, and
 * later requests make new nodes from them without looking at the values passed in. Code that
 * changes the answers must therefore call ClearCachedSubquery before the next build.
 */
#include "AtExprDataSetToken.h"

#include "ZelService.h"
#include "ExprTokenIds.h"
#include "ExprTokenTable.h"
#include "MFCArchive.h"
#include "CExprStructural.h"

IMPLEMENT_SERIAL(AtExprDataSetToken, AtExprToken, 0)

namespace {
constexpr WORD kAnyValueType = 252;
}  // namespace

IDataSetSubqueryBuilder* SetDataSetSubqueryBuilder(IDataSetSubqueryBuilder* builder) {
    return ZelService<IDataSetSubqueryBuilder>::Install(builder);
}

IDataSetSubqueryBuilder* GetDataSetSubqueryBuilder() { return ZelService<IDataSetSubqueryBuilder>::Find(); }

AtExprDataSetToken::AtExprDataSetToken(WORD typeMask) : AtExprToken(ExprTokenRowOf(TokId::DataSet)) {
    SetResultTypes(typeMask != 0 ? typeMask : kAnyValueType);
}

AtExprDataSetToken::~AtExprDataSetToken() = default;

void AtExprDataSetToken::CopyDefinition(const AtExprDataSetToken& other) {
    SetDataType(other.GetDataType());
    SetResultTypes(other.GetResultTypes());
    m_fileName = other.m_fileName;
    m_columnName = other.m_columnName;
    m_columnPosition = other.m_columnPosition;
}

void AtExprDataSetToken::ClearCachedSubquery() {
    m_hasCache = FALSE;
    m_cache = DataSetSubqueryTexts();
}

CExpr* AtExprDataSetToken::BuildSubquery(const CStringArray& values) {
    // An incomplete definition gives null without calling the builder.
    if (m_fileName.IsEmpty() || m_columnName.IsEmpty() || m_columnPosition == 0) return nullptr;
    // The values count only while nothing is kept: after a build with "A", a call with "B" still
    // gets the texts for "A" until the cache is cleared.
    if (!m_hasCache) {
        // Not built yet while nothing installed the builder of data-set
        // sub-queries: the not-built error names the service.
        DataSetSubqueryTexts texts;
        // A failed build leaves the cache unset, so the next call tries again; the local texts
        // keep partial output out of m_cache.
        if (!ZelService<IDataSetSubqueryBuilder>::Get().BuildSubquery(*this, values, texts)) return nullptr;
        m_cache = texts;
        m_hasCache = TRUE;
    }
    // The caller owns the node, so each call makes a fresh one and only the texts are shared
    // between calls.
    auto* node = new CExprOpaqueSubquery;
    node->Init(m_cache.sqlText, m_cache.secondText);
    return node;
}

BOOL AtExprDataSetToken::GetText(CString& text, const void* context) const {
    if (context == nullptr) return AtExprToken::GetText(text, context);
    text = " [" + m_fileName + ", " + m_columnName + "] ";
    return TRUE;
}

// Asked directly, the token has no answers to pass on; a data-set prompt calls BuildSubquery with
// its own values instead.
CExpr* AtExprDataSetToken::BuildRequestNode(CObArray&, WORD) { return BuildSubquery(CStringArray()); }

BOOL AtExprDataSetToken::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const auto* d = dynamic_cast<const AtExprDataSetToken*>(&other);
    return d != nullptr && m_fileName == d->m_fileName && m_columnName == d->m_columnName &&
           m_columnPosition == d->m_columnPosition;
}

void AtExprDataSetToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_fileName);
        ar.WriteString(m_columnName);
        ar.WriteUInt16(static_cast<UINT>(m_columnPosition));
        ar.WriteWord(static_cast<SHORT>(GetDataType()));
    } else {
        ar.ReadString(m_fileName);
        ar.ReadString(m_columnName);
        m_columnPosition = static_cast<int>(ar.ReadUInt16());
        // The cast through SHORT restores the sign: a type of -1 is stored as 65535 and comes back
        // as -1.
        SetDataType(static_cast<SHORT>(ar.ReadWord()));
        // Texts kept from before the load belong to the definition that was just overwritten.
        ClearCachedSubquery();
    }
}

void AtExprDataSetToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    SerializeValue(ar);
}
