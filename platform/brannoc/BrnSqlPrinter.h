// Printing a resolved (and lowered) query for one engine. The base class
// writes the statement structure; each engine's printer writes the
// constructs that engine spells its own way: typed literals, markers, date
// arithmetic, division, sort keys, LIKE, empty IN lists, quantified
// comparisons and the neutral functions.
#pragma once

#include "BrnDialect.h"
#include "BrnSqlFunctions.h"
#include "BrnSqlLexer.h"
#include "BrnSqlTree.h"

#include <memory>
#include <set>
#include <string>

class BrnSqlPrinter {
public:
    virtual ~BrnSqlPrinter() = default;

    // The statement text; false with the position of what cannot be
    // written for this engine.
    bool Print(const BrnSqlQuery& q, std::string& out, BrnSqlError& err);

    // Neutral functions whose engine form is a session function
    // (PostgreSQL); filled while printing.
    const std::set<BrnSqlFn>& SessionFunctions() const { return sessionFunctions_; }

    static std::string Name(const BrnSqlName& n);
    static std::string QuoteString(const std::string& v);

protected:
    struct Failure {
        size_t pos;
        std::string message;
    };
    [[noreturn]] static void Fail(size_t pos, std::string message) { throw Failure{pos, std::move(message)}; }

    // Precedence levels, loosest first.
    enum Prec { kOr = 1, kAnd, kNot, kCompare, kConcat, kAdd, kMul, kUnary, kPrimary };

    void Query(const BrnSqlQuery& q, std::string& out);
    void Select(const BrnSqlSelect& s, std::string& out);
    void Table(const BrnSqlTableRef& t, std::string& out);
    void Key(const BrnSqlOrderKey& k, std::string& out);
    void Window(const BrnSqlWindow& w, std::string& out);
    void List(const std::vector<BrnSqlExprPtr>& list, std::string& out, const char* sep = ", ");
    // An expression inside an operator of the given precedence.
    void Expr(const BrnSqlExpr& e, std::string& out, int parentPrec = 0);
    std::string Text(const BrnSqlExpr& e, int parentPrec = 0);
    void Call(const BrnSqlExpr& e, std::string& out);
    void Binary(const BrnSqlExpr& e, std::string& out);
    static int PrecOf(const BrnSqlExpr& e);

    // Engine hooks.
    virtual void DateLiteral(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void IntervalLiteral(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void Marker(const BrnSqlExpr& e, std::string& out) = 0;
    // Date and interval arithmetic; false to print the operator as written.
    virtual bool DateArithmetic(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void Division(const BrnSqlExpr& e, std::string& out) = 0;
    // A comparison operand: its value in the engine's comparable form.
    virtual void Operand(const BrnSqlExpr& e, const BrnSqlExpr& other, std::string& out, int prec) = 0;
    virtual void KeyNulls(const BrnSqlOrderKey& k, std::string& out) = 0;
    virtual void Like(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void EmptyInList(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void Quantified(const BrnSqlExpr& e, std::string& out) = 0;
    virtual void SpecialCall(const BrnSqlExpr& e, std::string& out) = 0;   // substring, position, extract, trim
    virtual void NeutralCall(const BrnSqlExpr& e, const BrnSqlFnInfo& f, std::string& out) = 0;
    // The engine's name of an aggregate of the notation ("STDDEV").
    virtual std::string AggregateName(const std::string& written) = 0;
    virtual void Limit(const BrnSqlQuery& q, std::string& out) = 0;
    // The engine's name of a type written in a CAST.
    virtual std::string CastType(const std::string& written) { return written; }
    virtual bool OffersFullJoin() const { return true; }

    // The text of argument k of a call.
    std::string Arg(const BrnSqlExpr& e, size_t k) { return Text(*e.args.at(k)); }

    std::set<BrnSqlFn> sessionFunctions_;
};

// Null for an engine whose notation is not translated.
std::unique_ptr<BrnSqlPrinter> BrnSqlMakePrinter(BrnEngine engine);
