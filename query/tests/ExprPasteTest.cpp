// Re-binding of pasted expression tokens: the cases the editor meets when
// an expression copied elsewhere is pasted. Pasted tokens come through the
// clipboard's archive mode, as the editor reads them.
#include "QueryTestSupport.h"

#include "ArchiveMode.h"
#include "Cloning.h"
#include "ExprPasteBinder.h"

using namespace qtest;

namespace {

// What the editor holds during one paste: the pasted tokens, the tokens
// taken out of them and the column copies the clipboard brought along.
struct Paste {
    // The paste owns the objects in all three lists. The re-binding edits this one in place, so
    // afterwards it holds what the editor would insert, and one token may have become several.
    std::vector<AtExprToken*> tokens;
    // Replaced tokens are handed over here rather than lost, which lets a test count them and
    // leaves their deletion to the destructor.
    std::vector<AtExprToken*> removed;
    // Filled by FromClipboard only; a paste built with Take leaves it empty.
    std::vector<AtQCol*> carried;
    Paste() = default;
    // A copy would hold the same raw pointers, and both destructors would delete them.
    Paste(const Paste&) = delete;
    // Runs on refused pastes too, so a test need not tidy up after a FALSE result. For this to
    // work a token must sit in just one of the lists.
    ~Paste() {
        for (AtExprToken* t : tokens) delete t;
        for (AtExprToken* t : removed) delete t;
        for (AtQCol* c : carried) delete c;
    }
    // Passes the paste's own lists on, so a call changes tokens and removed directly. The default
    // edited name "Edited" matches no column used in these tests, which keeps the edited-name rule
    // out of the way unless a test names a column here.
    BOOL Rebind(int nKind, AtQuery* pQuery, IPasteMetaQuery* pMeta = nullptr, const char* lpszEdited = "Edited",
                const std::vector<AtExprToken*>& editor = {}) {
        return RebindPastedTokens(tokens, nKind, lpszEdited, editor, pQuery, pMeta, removed);
    }
    // The value of the token at i.
    AtValue* ValueAt(size_t i) const { return i < tokens.size() ? tokens[i]->GetReferencedValue() : nullptr; }
};

// The expression as the clipboard hands it over (archive mode 6); its
// tokens move to the paste.
void FromClipboard(Paste& paste, const AtExpr& expr) {
    std::unique_ptr<AtExpr> pCopy(CloneAs(&expr, ZEL_ARCHIVE_TRANSFER));
    // A fatal assertion leaves only this helper, not the test that called it; the test would go on
    // with an empty paste.
    ASSERT_NE(pCopy, nullptr);
    // The pointers must be taken before the clone's list is cleared. FALSE then lets go of the
    // tokens without deleting them, since the clone dies at the end of this function while the
    // paste goes on using them.
    paste.tokens = pCopy->GetTokens();
    pCopy->ClearTokens(FALSE);
    // References in the clone point at copies of their columns, which belong to no query.
    // Collecting them gives them an owner; for a + b that makes two entries.
    CollectCarriedColumns(paste.tokens, paste.carried);
}

// Tokens made here for the paste (not through the clipboard).
void Take(Paste& paste, std::initializer_list<AtExprToken*> tokens) { paste.tokens.assign(tokens); }

// A meta-query column reference as the meta-query layer's would be: its
// column's name and data type and the carried expression (owned).
class TestColumnRef : public AtValue, public IPastedColumnRef {
public:
    // Takes ownership of pCarried, so callers pass a fresh expression or leave it null for a
    // reference without a definition.
    TestColumnRef(const char* lpszName, int nType, AtExpr* pCarried = nullptr)
        : m_columnName(lpszName), m_pCarried(pCarried) {
        SetName(lpszName);
        SetDataType(nType);
    }
    ~TestColumnRef() override { delete m_pCarried; }
    const CString& GetColumnName() const override { return m_columnName; }
    // Lends the expression: it dies with this reference, so a caller that wants to keep it needs
    // its own copy.
    AtExpr* GetCarriedExpression() const override { return m_pCarried; }
    // Answers the type set in the constructor, so the reference and its column cannot disagree
    // about it.
    int GetCarriedDataType() const override { return GetDataType(); }
    AtValueKind GetValueKind() const override { return AtValueKind::ColumnRef; }
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsSingleOperand() const override { return TRUE; }
    BOOL RebindToColumns(CObList*, AtQuery*) override { return TRUE; }
    BOOL CanRebindTo(CObList*, CStringList*) override { return TRUE; }
    BOOL UsesDatabaseColumn() const override { return FALSE; }
    BOOL CanBePushedDown() const override { return TRUE; }
    BOOL MatchesNullFlag(int) const override { return FALSE; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL) override {}
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL Validate(CObList*, BOOL) override { return TRUE; }
    CExpr* BuildRequestExpr() override { return nullptr; }

private:
    CString m_columnName;
    AtExpr* m_pCarried;
};

// The meta query of the query dialog, with named and typed columns.
class TestMetaQuery : public IPasteMetaQuery {
    // One column of the fake meta query. It is built from a name and a type alone and has no
    // definition to offer.
    struct Column : IPasteMetaColumn {
        Column(const char* n, int t) : name(n), type(t) {}
        CString GetName() const override { return name; }
        int GetDataType() const override { return type; }
        // Makes a new reference on every call, for the caller to own. It carries no expression,
        // which tells it apart from the references the tests build with one.
        AtValue* CreateColumnRef() const override { return new TestColumnRef(name, type); }
        CString name;
        int type;
    };

public:
    void Add(const char* lpszName, int nType) { m_columns.push_back(std::make_unique<Column>(lpszName, nType)); }
    // Lends raw pointers that are valid as long as this meta query lives. The columns are held
    // through unique_ptr, so adding more of them does not move those already handed out.
    std::vector<const IPasteMetaColumn*> GetColumns() const override {
        std::vector<const IPasteMetaColumn*> columns;
        for (const auto& c : m_columns) columns.push_back(c.get());
        return columns;
    }
    BOOL IsTemplate() const override { return m_bTemplate; }
    BOOL m_bTemplate = FALSE;

private:
    std::vector<std::unique_ptr<Column>> m_columns;
};

// x + y over two number constants.
AtExpr* MakeConstantSum(const char* lpszX, const char* lpszY) {
    // Gives three tokens, for example 1, plus, 2, which is the count the splice and nest checks
    // look for. Parse comes last because it needs the complete token list; the caller owns the
    // result.
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(new AtExprNumberConstant(lpszX));
    pExpr->AddToken(new AtExprOperatorPlus);
    pExpr->AddToken(new AtExprNumberConstant(lpszY));
    pExpr->Parse();
    return pExpr;
}

AtExprToken* PromptToken() { return new AtExprToken(TokId::Prompt, 0, 0, 0, 0, 0); }
AtExprToken* CatalogPromptToken() { return new AtExprToken(148, 0, 0, 0, 0, 0); }

// Two queries: the source the expression was copied from and the target
// whose editor receives it.
struct TwoQueries {
    // The queries must be declared before the column pointers: members are initialized in
    // declaration order, and the initializers below add columns to source. The target starts empty
    // so that each test decides which names can match.
    AtPowerQuery source, target;
    AtQCol* pSourceA = AddPlainColumn(source, "a");
    AtQCol* pSourceB = AddPlainColumn(source, "b");
};

// The operand tokens at 0 and 2 are replaced by references to the target's columns, while the plus
// between them stays where it was. Hence three tokens remain and exactly two land in removed.
TEST(PastedTokens, ReferencesGoToTheTargetsColumnsOfTheSameNames) {
    TwoQueries q;
    AtQCol* pA = AddPlainColumn(q.target, "a");
    AtQCol* pB = AddPlainColumn(q.target, "b");
    std::unique_ptr<AtExpr> pSum(PlusOf(q.pSourceA, q.pSourceB, "a plus b"));
    Paste paste;
    FromClipboard(paste, *pSum);
    ASSERT_EQ(paste.carried.size(), 2u);  // the clipboard brought copies of a and b
    ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &q.target));
    ASSERT_EQ(paste.tokens.size(), 3u);
    EXPECT_EQ(paste.ValueAt(0)->GetQueryColumn(), pA);
    EXPECT_EQ(paste.tokens[1]->GetId(), TokId::Plus);
    EXPECT_EQ(paste.ValueAt(2)->GetQueryColumn(), pB);
    EXPECT_EQ(paste.removed.size(), 2u);
}

// The name decides, not the type: both target columns called "a" are text, unlike the source's,
// and the first one added is taken.
TEST(PastedTokens, AnotherDataTypeStillBindsToTheFirstColumnOfTheName) {
    TwoQueries q;
    AtQCol* pTextA = AddPlainColumn(q.target, "a", kTextSqlType);
    AddPlainColumn(q.target, "a", kTextSqlType);
    std::unique_ptr<AtExpr> pRef(new AtExpr(new AtQRef(q.pSourceA), nullptr, "ref", 0));
    Paste paste;
    FromClipboard(paste, *pRef);
    ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &q.target));
    ASSERT_EQ(paste.tokens.size(), 1u);
    EXPECT_EQ(paste.ValueAt(0)->GetQueryColumn(), pTextA);
}

// A reference with the edited expression's name is not bound to the column of that name, as the
// expression would then refer to itself. Its definition takes its place: spliced as three tokens
// when reference and target are of the same kind, or nested as one token holding an expression
// when they differ.
TEST(PastedTokens, AReferenceNamedLikeTheEditedExpressionGivesItsDefinition) {
    TwoQueries q;
    AddPlainColumn(q.target, "a");
    // The source column "c" is a + b; the editor edits an expression "c".
    auto* pC = new AtQCol(PlusOf(q.pSourceA, q.pSourceB, "c"));
    // The query takes over pC here. The reference below needs it alive until the clipboard clone
    // is made.
    q.source.AddColumn(pC, -1, FALSE, FALSE);
    std::unique_ptr<AtExpr> pRef(new AtExpr(new AtQRef(pC), nullptr, "ref", 0));
    AddPlainColumn(q.target, "c");  // would match, but is the edited name

    {   // A query-column reference for a target query: spliced.
        Paste paste;
        FromClipboard(paste, *pRef);
        ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &q.target, nullptr, "c"));
        ASSERT_EQ(paste.tokens.size(), 3u);
        // GetColumnAt counts from 1, and "a" was added to the target before "c".
        EXPECT_EQ(paste.ValueAt(0)->GetQueryColumn(), q.target.GetColumnAt(1));  // its a, re-bound
        EXPECT_EQ(paste.tokens[1]->GetId(), TokId::Plus);
    }
    {   // The same for a target meta query: the kinds cross, so nested.
        TestMetaQuery meta;
        // Offered on purpose: the name matches, yet the definition must still win because "c" is
        // being edited.
        meta.Add("c", 2);
        meta.Add("a", 2);
        Paste paste;
        FromClipboard(paste, *pRef);
        ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, nullptr, &meta, "c"));
        ASSERT_EQ(paste.tokens.size(), 1u);
        auto* pNested = dynamic_cast<AtExpr*>(paste.ValueAt(0));
        ASSERT_NE(pNested, nullptr);
        ASSERT_EQ(pNested->GetTokenCount(), 3);
        // The source's references are AtQRef objects, so finding a TestColumnRef inside the nested
        // expression proves that re-binding also reaches the tokens of a nested definition.
        auto* pInner = dynamic_cast<TestColumnRef*>(pNested->GetTokens()[0]->GetReferencedValue());
        ASSERT_NE(pInner, nullptr);  // its a became the meta query's a
        EXPECT_EQ(pInner->GetColumnName(), "a");
    }
    {   // A meta-query column reference for a target meta query: spliced.
        TestMetaQuery meta;
        meta.Add("c", 2);
        Paste paste;
        Take(paste, {new AtExprAtValue(new TestColumnRef("c", 2, MakeConstantSum("1", "2")))});
        ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, nullptr, &meta, "c"));
        ASSERT_EQ(paste.tokens.size(), 3u);
        EXPECT_EQ(paste.tokens[0]->GetId(), TokId::NumberConst);
    }
    {   // ... and for a target query: nested.
        Paste paste;
        Take(paste, {new AtExprAtValue(new TestColumnRef("c", 2, MakeConstantSum("1", "2")))});
        ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &q.target, nullptr, "c"));
        ASSERT_EQ(paste.tokens.size(), 1u);
        auto* pNested = dynamic_cast<AtExpr*>(paste.ValueAt(0));
        ASSERT_NE(pNested, nullptr);
        EXPECT_EQ(pNested->GetTokenCount(), 3);
    }
}

// Here "c" is not the edited name; the target simply has no such column. The reference is replaced
// by a + b, and those two references are then matched by name like directly pasted ones.
TEST(PastedTokens, WithoutAColumnOfItsNameTheDefinitionIsReBoundInTurn) {
    TwoQueries q;
    AtQCol* pA = AddPlainColumn(q.target, "a");
    AtQCol* pB = AddPlainColumn(q.target, "b");
    auto* pC = new AtQCol(PlusOf(q.pSourceA, q.pSourceB, "c"));
    q.source.AddColumn(pC, -1, FALSE, FALSE);
    std::unique_ptr<AtExpr> pRef(new AtExpr(new AtQRef(pC), nullptr, "ref", 0));
    Paste paste;
    FromClipboard(paste, *pRef);
    ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &q.target));
    ASSERT_EQ(paste.tokens.size(), 3u);
    EXPECT_EQ(paste.ValueAt(0)->GetQueryColumn(), pA);
    EXPECT_EQ(paste.ValueAt(2)->GetQueryColumn(), pB);
}

// The kind of the edited expression decides: the same sum is refused for a filter and accepted for
// a calculation. FromClipboard works on a clone, so pSum can serve both pastes.
TEST(PastedTokens, ADetailFilterRefusesAggregates) {
    TwoQueries q;
    std::unique_ptr<AtExpr> pSum(SumOf(q.pSourceA, "total"));
    Paste paste;
    FromClipboard(paste, *pSum);
    EXPECT_FALSE(paste.Rebind(AtExpr::KindFilter, &q.target));
    Paste calculation;
    FromClipboard(calculation, *pSum);
    AddPlainColumn(q.target, "a");
    EXPECT_TRUE(calculation.Rebind(AtExpr::KindCalculation, &q.target));
}

class PastedCatalogTokens : public QueryTest {
protected:
    // The catalog must be open before a test body runs, since the bodies use its columns and
    // objects.
    void SetUp() override { OpenCatalog(); }
    AtExprToken* CatalogColumnToken(AtColumn* pColumn) {
        return new AtExprAtValue(new AtDbCol(pColumn, nullptr, pColumn->GetName(), 0, FALSE, FALSE, FALSE));
    }
};

// With neither a query nor a meta query as target, a single value accepts one reference and
// nothing more. Three pasted tokens are too many, and so is one token when the editor already
// holds another.
TEST_F(PastedCatalogTokens, ASingleValueWithoutTargetTakesOneReference) {
    {
        Paste paste;
        Take(paste, {CatalogColumnToken(m_pAmountColumn)});
        EXPECT_TRUE(paste.Rebind(AtExpr::KindSingleValue, nullptr));
    }
    {
        Paste paste;
        Take(paste, {CatalogColumnToken(m_pAmountColumn), new AtExprOperatorPlus, CatalogColumnToken(m_pRegionColumn)});
        EXPECT_FALSE(paste.Rebind(AtExpr::KindSingleValue, nullptr));
    }
    {
        Paste paste;
        Take(paste, {CatalogColumnToken(m_pAmountColumn)});
        // The editor's tokens are only looked at, never taken over, so the test deletes them
        // itself.
        std::vector<AtExprToken*> editor = {CatalogColumnToken(m_pRegionColumn)};
        EXPECT_FALSE(paste.Rebind(AtExpr::KindSingleValue, nullptr, nullptr, "Edited", editor));
        for (AtExprToken* t : editor) delete t;
    }
}

// A join condition works on catalog columns themselves: the pasted item becomes a metadata token
// for the same column. Both kinds of prompt are refused there, though a calculation without target
// still takes the catalog prompt.
TEST_F(PastedCatalogTokens, AConditionTakesColumnMetadataAndNoPrompts) {
    {
        Paste paste;
        Take(paste, {CatalogColumnToken(m_pAmountColumn)});
        ASSERT_TRUE(paste.Rebind(AtExpr::KindJoin, nullptr));
        ASSERT_EQ(paste.tokens.size(), 1u);
        EXPECT_EQ(paste.tokens[0]->GetId(), TokId::ColumnMeta);
        auto* pMeta = dynamic_cast<AtExprMetaToken*>(paste.tokens[0]);
        ASSERT_NE(pMeta, nullptr);
        // The cast compares addresses as the interface type, because a base subobject may lie at a
        // different address than the column object.
        EXPECT_EQ(pMeta->GetMetaObject(), static_cast<IExprMetaObject*>(m_pAmountColumn));
    }
    // Both tokens are made up front, and each pass hands one to its own paste, which deletes it.
    for (AtExprToken* pPrompt : {PromptToken(), CatalogPromptToken()}) {
        Paste paste;
        Take(paste, {pPrompt});
        EXPECT_FALSE(paste.Rebind(AtExpr::KindJoin, nullptr));
    }
    // A prompt needs a target; a catalog prompt does not.
    Paste prompt;
    Take(prompt, {PromptToken()});
    EXPECT_FALSE(prompt.Rebind(AtExpr::KindCalculation, nullptr));
    Paste catalogPrompt;
    Take(catalogPrompt, {CatalogPromptToken()});
    EXPECT_TRUE(catalogPrompt.Rebind(AtExpr::KindCalculation, nullptr));
}

// The conversion runs opposite to the join case: a metadata token becomes a catalog item in the
// query. A query whose column list is fixed cannot take such an item, so the paste is refused.
TEST_F(PastedCatalogTokens, ColumnMetadataBecomesACatalogItemUnlessTheColumnListIsFixed) {
    AtPowerQuery fixed(TRUE);
    Paste refused;
    Take(refused, {new AtExprAtColumnMeta(m_pAmountColumn)});
    EXPECT_FALSE(refused.Rebind(AtExpr::KindCalculation, &fixed));

    AtPowerQuery open;
    Paste paste;
    Take(paste, {new AtExprAtColumnMeta(m_pAmountColumn)});
    ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &open));
    auto* pItem = dynamic_cast<AtDbCol*>(paste.ValueAt(0));
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetMetaColumn(), m_pAmountColumn);
    // The pasted token carried only the column, so the item's name comes from the catalog column.
    EXPECT_EQ(pItem->GetName(), "AMOUNT");
}

// The clipboard clones the referenced object too, so the pasted reference first points at a copy.
// Re-binding must lead it back to the catalog's own object; the two pointer checks, before and
// after, show the switch.
TEST_F(PastedCatalogTokens, ACatalogReferenceStillInTheCatalogAnswersItsObject) {
    std::unique_ptr<AtExpr> pRef(new AtExpr(new AtQCatRef(m_pMargin), nullptr, "ref", 0));
    Paste paste;
    FromClipboard(paste, *pRef);
    auto* pPasted = dynamic_cast<AtQCatRef*>(paste.ValueAt(0));
    ASSERT_NE(pPasted, nullptr);
    EXPECT_NE(pPasted->GetValue(), m_pMargin);  // the clipboard's copy
    AtPowerQuery target;
    ASSERT_TRUE(paste.Rebind(AtExpr::KindCalculation, &target));
    auto* pBound = dynamic_cast<AtQCatRef*>(paste.ValueAt(0));
    ASSERT_NE(pBound, nullptr);
    EXPECT_EQ(pBound->GetValue(), m_pMargin);
}

TEST_F(PastedCatalogTokens, AColumnMissingFromTheCatalogRefusesTheConversion) {
    auto* pLost = new AtColumn("LOST", nullptr, kNumberSqlType);  // in no catalog
    Paste paste;
    Take(paste, {new AtExprAtValue(new AtDbCol(pLost, nullptr, "LOST", 0, FALSE, FALSE, FALSE))});
    // The order matters: the item is built while its column exists, and the re-binding runs once
    // it is gone, so no catalog column can be found to make metadata from.
    delete pLost;
    EXPECT_FALSE(paste.Rebind(AtExpr::KindJoin, nullptr));
}

// No token means nothing that could need a target, so even a call with neither query nor meta
// query succeeds.
TEST(PastedTokens, AnEmptyPasteIsAccepted) {
    Paste paste;
    EXPECT_TRUE(paste.Rebind(AtExpr::KindCalculation, nullptr));
    EXPECT_TRUE(paste.tokens.empty());
}

}  // namespace
