/*
 * Checks query errors from four sides: how a list takes them in and drops duplicates, what the
 * factories make of each code, how message texts are put together, and which fields survive
 * copying and storing. The list tests hand raw pointers to a CObList and leave the freeing to a
 * small owning struct, while the other tests hold factory results and clones in unique_ptr. Query
 * ids are computed from small numbers, so two errors belong to the same query exactly when the
 * same number was used.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "Cloning.h"
#include "CollLists.h"
#include "Exceptions.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTextIds.h"

namespace {

// All three parts follow from n, so equal numbers give equal ids: 3 gives 3, a time of 1000003 and
// 21.
ObjectID QueryId(DWORD n) { return ObjectID(n, CTime(1000000 + n), n * 7); }

// An error list that deletes what it owns.
struct ErrorList {
    // A CObList does not delete its elements, so the destructor has to. The null class stands for
    // no filter, where a runtime class would limit what is deleted.
    CObList list;
    ~ErrorList() { DeleteErrorsOfClass(list, nullptr); }
};

// Errors refer to a subject by address, so an empty object is enough. The tests keep it on the
// stack, so an error must never delete it.
struct Subject : CObject {};

TEST(QueryErrorList, SameLostColumnTwiceKeepsOneAndClearsThePointer) {
    ErrorList errors;
    Subject item;
    QueryExeError* first = new LostCatalogColumnErr(QueryId(1), &item, "Folder\\Name", "[db.t.name]");
    QueryExeError* second = new LostCatalogColumnErr(QueryId(1), &item, "Folder\\Name", "[db.t.name]");
    AddErrorUnlessDuplicate(errors.list, first);
    // Both errors agree in query, subject and texts. The pointer goes in by reference: it stays
    // set after an accepted add and is null after a refused one, so the caller cannot go on using
    // a refused error.
    AddErrorUnlessDuplicate(errors.list, second);
    EXPECT_EQ(errors.list.GetCount(), 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);

    // Another item, or another query, is another error.
    Subject other;
    AddErrorIfNew(errors.list, new LostCatalogColumnErr(QueryId(1), &other, "X", "[y]"));
    AddErrorIfNew(errors.list, new LostCatalogColumnErr(QueryId(2), &item, "X", "[y]"));
    EXPECT_EQ(errors.list.GetCount(), 3);
}

TEST(QueryErrorList, ErrorEqualToTheFirstOfThreeIsNotAdded) {
    ErrorList errors;
    AddErrorIfNew(errors.list, MakeGovPermissionError(QueryId(1), 104));
    AddErrorIfNew(errors.list, MakeGovPermissionError(QueryId(1), 105));
    AddErrorIfNew(errors.list, MakeGovPermissionError(QueryId(1), 106));
    // Equal to the oldest entry, with 105 and 106 added since. A comparison with only the latest
    // entry would miss it and the count would become 4.
    QueryExeError* again = MakeGovPermissionError(QueryId(1), 104);
    AddErrorUnlessDuplicate(errors.list, again);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(errors.list.GetCount(), 3);
}

TEST(QueryErrorList, CrosstabErrorsWithOtherTextsAreBothKept) {
    ErrorList errors;
    AddErrorIfNew(errors.list, MakeXtabQueryError(QueryId(1), 308, "a", "b", 1));
    // Differs from the first error in its last text alone, which is enough to keep it. The third
    // add repeats the first one exactly and is dropped, so three adds leave two errors.
    AddErrorIfNew(errors.list, MakeXtabQueryError(QueryId(1), 308, "a", "c", 1));
    AddErrorIfNew(errors.list, MakeXtabQueryError(QueryId(1), 308, "a", "b", 1));
    EXPECT_EQ(errors.list.GetCount(), 2);
}

TEST(QueryErrorList, InvalidExpressionsOfUnknownObjectsCompareTheirTexts) {
    ErrorList errors;
    // The argument is added inside the lambda, before the list sees the error. With no subject,
    // and the same id, kind and message, "A" against "B" is the only difference; added later, it
    // would come too late for the comparison.
    AddErrorIfNew(errors.list, [] {
        auto* e = new InvalidQueryExprErr(QueryId(1), 0, IDS_EXPR_INVALID, nullptr);
        e->AddArgument("A");
        return e;
    }());
    AddErrorIfNew(errors.list, [] {
        auto* e = new InvalidQueryExprErr(QueryId(1), 0, IDS_EXPR_INVALID, nullptr);
        e->AddArgument("B");
        return e;
    }());
    EXPECT_EQ(errors.list.GetCount(), 2);
}

TEST(QueryErrorList, SameErrorsAndTheClassTests) {
    ErrorList a, b;
    Subject item;
    // Two empty lists count as the same.
    EXPECT_TRUE(SameErrors(a.list, b.list));
    AddErrorIfNew(a.list, new GovDeniedColumnErr(QueryId(1), &item, "Name"));
    AddErrorIfNew(a.list, MakeGovLimitError(QueryId(1), 301, "10", "10"));
    AddErrorIfNew(b.list, MakeGovLimitError(QueryId(1), 301, "10", "10"));
    EXPECT_FALSE(SameErrors(a.list, b.list));
    // Now b holds the limit error first and the denied column second, the reverse of a. The lists
    // still compare as the same, so order does not matter.
    AddErrorIfNew(b.list, new GovDeniedColumnErr(QueryId(1), &item, "Name"));
    EXPECT_TRUE(SameErrors(a.list, b.list));

    EXPECT_TRUE(HasDeniedColumnError(a.list));
    EXPECT_FALSE(HasCatalogSyncError(a.list));
    EXPECT_TRUE(HasWarnings(a.list));
    EXPECT_TRUE(HasErrors(a.list));
    // Neither a denied column nor a limit warning counts as a blocking permission error.
    EXPECT_FALSE(HasBlockingPermissionError(a.list));

    AddErrorIfNew(a.list, MakeGovPermissionError(QueryId(1), 303));  // a warning
    EXPECT_FALSE(HasBlockingPermissionError(a.list));
    // Code 100 has severity 1 where 303 has 0, and that turns the answer to true although both
    // come from the same factory.
    AddErrorIfNew(a.list, MakeGovPermissionError(QueryId(1), 100));
    EXPECT_TRUE(HasBlockingPermissionError(a.list));
    AddErrorIfNew(a.list, new LostCatalogReferenceErr(QueryId(1), &item, "\\Folder\\Item"));
    EXPECT_TRUE(HasCatalogSyncError(a.list));

    // The list holds five errors here: the denied column, 301, 303, 100 and the lost reference.
    // Four go although they are of different classes, so the class given also covers those derived
    // from it; only the lost reference stays.
    DeleteErrorsOfClass(a.list, RUNTIME_CLASS(GovernorViolationErr));
    EXPECT_EQ(a.list.GetCount(), 1);
    EXPECT_TRUE(HasCatalogSyncError(a.list));
}

// Every code of every factory: message number and severity; unknown codes
// give nothing.
TEST(QueryErrorFactories, CodesMessagesAndSeverities) {
    // One expected result. A null cls skips the class check; most tables below leave it out of
    // their rows and add the class shared by the whole table when they call check.
    struct Case {
        int code;
        int message;
        int severity;
        const CRuntimeClass* cls = nullptr;
    };
    const ObjectID id = QueryId(3);
    // Takes ownership of the error made. A failed ASSERT returns from this lambda only, so the
    // remaining rows are still checked; this needs the lambda to return void.
    auto check = [&](QueryExeError* made, const Case& c) {
        std::unique_ptr<QueryExeError> error(made);
        ASSERT_NE(error, nullptr) << c.code;
        EXPECT_EQ(error->GetCodeValue(), c.code);
        // The same code narrowed to a WORD, which is the width it has in the stored form.
        EXPECT_EQ(error->GetCode(), static_cast<WORD>(c.code));
        EXPECT_EQ(error->GetMessageId(), c.message) << c.code;
        EXPECT_EQ(error->GetSeverity(), c.severity) << c.code;
        if (c.cls != nullptr) {
            EXPECT_TRUE(error->IsKindOf(c.cls)) << c.code;
        }
        EXPECT_EQ(error->GetQueryId(), id);
    };
    for (const Case& c : {Case{500, IDS_QUERY_EXECUTION_FAILED, 2, RUNTIME_CLASS(RunTimeError)},
                          Case{501, IDS_QUERY_ROWS_TO_RETRIEVE_REACHED, 2, RUNTIME_CLASS(RunTimeError)}})
        check(MakeRunTimeError(id, c.code, "x"), c);
    for (const Case& c : {Case{107, IDS_QUERY_CIRCULAR_REPORT_REFERENCE, 1},
                          Case{108, IDS_QUERY_PICK_LIST_SOURCES_UNSATISFIED, 1},
                          Case{113, IDS_QUERY_PICK_LIST_DISPLAY_COLUMN_MISSING, 1},
                          Case{114, IDS_QUERY_PICK_LIST_USE_COLUMN_MISSING, 1},
                          Case{502, IDS_QUERY_NESTED_REPORT_NOT_OPENED, 1},
                          Case{503, IDS_QUERY_NESTED_REPORT_ITEM_MISSING, 1}})
        check(MakeSubQueryError(id, c.code, "x"), {c.code, c.message, c.severity, RUNTIME_CLASS(SubQueryError)});
    // This factory is handed its severity by the caller, while the others derive it from the code.
    // The rows therefore mix 0, 1 and 2 to see each value passed through.
    for (const Case& c : {Case{307, IDS_QUERY_CROSSTAB_307, 0}, Case{308, IDS_QUERY_CROSSTAB_308, 1},
                          Case{309, IDS_QUERY_CROSSTAB_309, 2}, Case{310, IDS_QUERY_CROSSTAB_310, 0},
                          Case{311, IDS_QUERY_CROSSTAB_311, 1}})
        check(MakeXtabQueryError(id, c.code, "a", "b", c.severity),
              {c.code, c.message, c.severity, RUNTIME_CLASS(XtabQueryError)});
    for (const Case& c :
         {Case{109, IDS_QUERY_TOO_MANY_TABLES_REFUSED, 1}, Case{300, IDS_QUERY_TOO_MANY_TABLES_WARNING, 0},
          Case{301, IDS_QUERY_ROW_LIMIT_REACHED, 0}, Case{302, IDS_QUERY_ESTIMATED_TIME_EXCEEDED, 0}})
        check(MakeGovLimitError(id, c.code, "1", "2"), {c.code, c.message, c.severity, RUNTIME_CLASS(GovLimitErr)});
    // Severity cannot be read off the hundreds: 100 to 106 have 1, but 111 has 0 like the codes
    // from 303 up.
    for (const Case& c :
         {Case{100, IDS_QUERY_PROCESSING_LEVEL_REFUSED, 1}, Case{104, IDS_QUERY_PERMISSION_REFUSED_104, 1},
          Case{105, IDS_QUERY_PERMISSION_REFUSED_105, 1}, Case{106, IDS_QUERY_PERMISSION_REFUSED_106, 1},
          Case{111, IDS_QUERY_DISTINCT_REFUSED, 0}, Case{303, IDS_QUERY_DISTINCT_WARNING, 0},
          Case{304, IDS_QUERY_PERMISSION_WARNING_304, 0}, Case{305, IDS_QUERY_PERMISSION_WARNING_305, 0},
          Case{306, IDS_QUERY_PERMISSION_WARNING_306, 0}})
        check(MakeGovPermissionError(id, c.code), {c.code, c.message, c.severity, RUNTIME_CLASS(GovPermissionErr)});

    // Each code refused here is valid in another factory: 502 for subqueries, 500 for run time,
    // 306 and 303 for permissions, 109 for limits. A caller therefore has to pick the factory that
    // fits the code and be ready for null.
    EXPECT_EQ(MakeRunTimeError(id, 502, "x"), nullptr);
    EXPECT_EQ(MakeSubQueryError(id, 500, "x"), nullptr);
    EXPECT_EQ(MakeXtabQueryError(id, 306, "a", "b", 0), nullptr);
    EXPECT_EQ(MakeGovLimitError(id, 303, "a", "b"), nullptr);
    EXPECT_EQ(MakeGovPermissionError(id, 109), nullptr);
}

TEST(QueryErrorFactories, InvalidExpressionKinds) {
    const ObjectID id = QueryId(4);
    AtExpr expr(AtExpr::KindCalculation);
    expr.SetName("Margin");
    std::unique_ptr<QueryExeError> kind0(MakeInvalidQueryExprError(id, 0, &expr, nullptr));
    std::unique_ptr<QueryExeError> kind1(MakeInvalidQueryExprError(id, 1, &expr, nullptr));
    ASSERT_NE(kind0, nullptr);
    ASSERT_NE(kind1, nullptr);
    EXPECT_EQ(kind0->GetMessageId(), IDS_EXPR_INVALID);
    EXPECT_EQ(kind1->GetMessageId(), IDS_EXPR_UNUSABLE_REFERENCE);
    EXPECT_EQ(kind0->GetCodeValue(), 110);
    ASSERT_EQ(kind0->GetArgumentCount(), 1);
    // The argument is one backslash followed by the name, not the bare name set above.
    EXPECT_STREQ(kind0->GetArguments()[0], "\\Margin");
    EXPECT_FALSE(kind0->IsSame(*kind1));  // another kind
    // Kind 2 does exist, as the stored form test builds such an error directly, but the factory
    // gives nothing for it with a null last argument. A null expression and the kind 3 give
    // nothing either.
    EXPECT_EQ(MakeInvalidQueryExprError(id, 2, &expr, nullptr), nullptr);
    EXPECT_EQ(MakeInvalidQueryExprError(id, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(MakeInvalidQueryExprError(id, 3, &expr, nullptr), nullptr);
}

TEST(QueryErrorText, MessagesWithAndWithoutArguments) {
    // An error built without a message has an empty text, not a null one.
    QueryExeError empty;
    EXPECT_STREQ(empty.MessageText(), "");

    QueryBrnError brn(-5, "short text", "full text");
    // Of the two texts the short one is shown. The status -5 is kept apart from the code, which is
    // 1, and no query is attached, so the id is null.
    EXPECT_STREQ(brn.MessageText(), "short text");
    EXPECT_EQ(brn.GetSeverity(), 3);
    EXPECT_EQ(brn.GetCodeValue(), 1);
    EXPECT_TRUE(brn.GetQueryId().IsNull());

    std::unique_ptr<QueryExeError> limit(MakeGovLimitError(QueryId(1), 109, "12", "10"));
    // The arguments fill the message in the order given: "12" is what the query reads, "10" what
    // is allowed.
    EXPECT_STREQ(limit->MessageText(), "The query reads 12 tables; your user class may read at most 10.");
    std::unique_ptr<QueryExeError> plain(MakeGovPermissionError(QueryId(1), 111));
    EXPECT_STREQ(plain->MessageText(), "Your user class is not allowed to select distinct rows.");
    SqlOverflowError overflow(QueryId(1));
    EXPECT_EQ(overflow.GetCodeValue(), 117);
    EXPECT_STREQ(overflow.MessageText(), "The query is too large to be turned into SQL.");

    Subject item;
    LostCatalogColumnErr lost(QueryId(1), &item, "Sales\\Amount", "[db.s.amount]");
    EXPECT_STREQ(lost.MessageText(), "The column Sales\\Amount ([db.s.amount]) cannot be found in the database.");
    // Without a subject the texts passed in are dropped, so the error has no arguments instead of
    // two. The denied column below behaves the same way.
    LostCatalogColumnErr noItem(QueryId(1), nullptr, "ignored", "ignored");
    EXPECT_EQ(noItem.GetArgumentCount(), 0);
    GovDeniedColumnErr denied(QueryId(1), nullptr, "ignored");
    EXPECT_EQ(denied.GetArgumentCount(), 0);
}

// Error lists travel in in-memory copies: every field comes back.
TEST(QueryErrorStoredForm, CopiesKeepEveryField) {
    Subject item;
    LostCatalogColumnErr lost(QueryId(9), &item, "P", "A");
    lost.SetSeverity(-2);  // read back sign-extended
    std::unique_ptr<LostCatalogColumnErr> copy(CloneAs(&lost, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsSame(lost));
    // The copy points to the very same subject instead of a clone, so the subject has to outlive
    // the copies as well.
    EXPECT_EQ(copy->GetSubject(), &item);
    // Severity is stored as one word, so -2 travels as 0xFFFE and would come back as 65534 without
    // sign extension.
    EXPECT_EQ(copy->GetSeverity(), -2);
    EXPECT_EQ(copy->GetMessageId(), IDS_QUERY_LOST_CATALOG_COLUMN);
    // Message numbers above 32767 come back whole, so a copy keeps its text.
    std::unique_ptr<QueryExeError> high(MakeGovPermissionError(QueryId(9), 106));
    std::unique_ptr<QueryExeError> highCopy(CloneAs(high.get(), ZEL_ARCHIVE_UNDO));
    ASSERT_NE(highCopy, nullptr);
    // The row limit message in the layout test is 0x8A33, or 35379; read as a signed word, such a
    // number would turn into -30157 and find no text.
    EXPECT_EQ(highCopy->GetMessageId(), IDS_QUERY_PERMISSION_REFUSED_106);
    EXPECT_STREQ(highCopy->MessageText(), "Your user class is not allowed to use subqueries.");
    ASSERT_EQ(copy->GetArgumentCount(), 2);
    EXPECT_STREQ(copy->GetArguments()[1], "A");

    QueryBrnError brn(-77, "s", "f");
    std::unique_ptr<QueryBrnError> brnCopy(CloneAs(&brn, ZEL_ARCHIVE_UNDO));
    ASSERT_NE(brnCopy, nullptr);
    EXPECT_EQ(brnCopy->GetStatus(), -77);
    EXPECT_STREQ(brnCopy->MessageText(), "s");

    InvalidQueryExprErr invalid(QueryId(2), 2, IDS_EXPR_UNDEFINED_FUNCTION, &item);
    std::unique_ptr<InvalidQueryExprErr> invalidCopy(CloneAs(&invalid, ZEL_ARCHIVE_QUERY_CONVERSION));
    ASSERT_NE(invalidCopy, nullptr);
    // The kind belongs to the derived class, so it survives only if that class stores it besides
    // the common fields.
    EXPECT_EQ(invalidCopy->GetKind(), 2);
    EXPECT_TRUE(invalidCopy->IsSame(invalid));
}

// The stored form: arguments, three words, the id; then the extra member.
TEST(QueryErrorStoredForm, ByteLayoutAndFileModeRefusal) {
    // The bytes of the id all differ, so a swapped field or byte order shows up in the comparison.
    std::unique_ptr<QueryExeError> error(MakeGovLimitError(ObjectID(0x11223344, CTime(0x55667788), 0x99AABBCC), 301, "5", "5"));
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { error->Serialize(ar); });
    // Numbers are little-endian: 301 is 0x012D and is stored as 2D 01. A string is a length byte
    // and its characters, with no terminator. The id is built from owner, time and random part but
    // stored with the time first. In all there are 24 bytes.
    const zeltest::Bytes expected = {
        0x02, 0x00, 0x01, '5',  0x01, '5',               // two arguments
        0x2D, 0x01,                                      // code 301
        0x33, 0x8A,                                      // message IDS_QUERY_ROW_LIMIT_REACHED (0x8A33)
        0x00, 0x00,                                      // severity 0
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // time, owner
        0xCC, 0xBB, 0xAA, 0x99,                          // random part
    };
    EXPECT_EQ(bytes, expected);

    // A pointer never reaches a file.
    Subject item;
    LostCatalogColumnErr lost(QueryId(1), &item, "P", "A");
    // Serialize is given no mode, so this object has to be alive around the call for the file mode
    // to apply.
    ArchiveModeScope file(ZEL_ARCHIVE_FILE);
    // The subject is held as an address, which means nothing once the process has ended, so
    // storing has to throw instead of writing it.
    EXPECT_THROW(zeltest::StoreBytes([&](MFCArchive& ar) { lost.Serialize(ar); }), CNotSupportedException);
}

}  // namespace
