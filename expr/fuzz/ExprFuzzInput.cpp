/*
 * Feeds arbitrary bytes to the expression code and checks no result. The first byte chooses the
 * path: either the remaining bytes become tokens that are parsed and turned back into text, or
 * they are loaded as a serialized expression that is then parsed. Values inside tokens are stubs
 * whose data type the input supplies.
 */
#include "ExprFuzzInput.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "CFile.h"
#include "MFCArchive.h"

#include <memory>

namespace {

// A value of a type picked by the input, so references take part.
class FuzzValue : public AtValue {
public:
    explicit FuzzValue(int type) { SetDataType(type); }
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsSingleOperand() const override { return FALSE; }
    BOOL RebindToColumns(CObList*, AtQuery*) override { return TRUE; }
    BOOL CanRebindTo(CObList*, CStringList*) override { return TRUE; }
    BOOL UsesDatabaseColumn() const override { return FALSE; }
    BOOL CanBePushedDown() const override { return GetDataType() != 7; }
    BOOL MatchesNullFlag(int) const override { return FALSE; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL) override {}
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL Validate(CObList*, BOOL) override { return TRUE; }
    CExpr* BuildRequestExpr() override { return nullptr; }
};

void ParseTokens(const uint8_t* data, size_t size, int kind) {
    AtExpr expr(kind);
    // The cap bounds the work for one input. Ids wrap at 157, so bytes 9 and 166 both give a value
    // token.
    for (size_t i = 0; i < size && i < 20000; ++i) {
        const int id = data[i] % 157;
        AtExprToken* token = nullptr;
        // The type comes from the next byte without consuming it: bytes 9, 16 give a value of type
        // 7, then a token for id 16. A final 9 gets type 2.
        if (id == 9)
            token = new AtExprAtValue(new FuzzValue(i + 1 < size ? data[i + 1] % 9 : 2));
        else if (id == 1)
            token = new AtExprStringConstant("s");
        else if (id == 2)
            token = new AtExprNumberConstant("1");
        else if (id == 4)
            token = new AtExprDateConstant("2024-01-01");
        else
            token = CreateExprToken(id);
        if (token) expr.AddToken(token);
    }
    expr.Parse();
    CString text;
    expr.BuildText(text, nullptr);
    expr.GetDisplayText(text);
}

void ReadStored(const uint8_t* data, size_t size) {
    CMemFile file;
    if (size) file.Write(data, static_cast<UINT>(size));
    // Writing leaves the position at the end, so loading would otherwise find nothing.
    file.SeekToBegin();
    try {
        MFCArchive ar(&file, CArchive::load);
        AtExpr expr;
        expr.Serialize(ar);
        expr.Parse();
    } catch (CException&) {
        // Refused input is the expected outcome for most bytes.
    }
}

}  // namespace

void RunExprFuzzInput(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint8_t mode = data[0];
    // The high bit selects the stored form; otherwise the kind stays within 1 to 6, for example 3
    // for a first byte of 8.
    if (mode & 0x80)
        ReadStored(data + 1, size - 1);
    else
        ParseTokens(data + 1, size - 1, 1 + mode % 6);
}
