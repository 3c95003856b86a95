// The normal forms of conditions: negations pushed down to the predicates
// (RemoveNot), conjunctive normal form (ToConjunctiveForm, kept only where
// it makes the tree smaller), the duplicate-free copy of an or, and the
// clause simplification of a list of conjuncts. Every operation answers new
// nodes; the receiver is left unchanged.
#include <algorithm>
#include <vector>

#include "CCondExpr.h"
#include "CollLists.h"

namespace {

CExpr* CopyOf(const CExpr* pNode) { return pNode != nullptr ? pNode->DeepCopy() : nullptr; }

// RemoveNot of a connective's operand: atomic operands are copied.
CExpr* WithoutNot(const CExpr* pOperand) {
    if (pOperand == nullptr) return nullptr;
    if (pOperand->IsAtomicPredicate()) return pOperand->DeepCopy();
    // A null answer means the operand has no form of its own without negation; the copy keeps the
    // promise that the result is a new tree.
    CExpr* pResult = pOperand->RemoveNot();
    return pResult != nullptr ? pResult : pOperand->DeepCopy();
}

// ToConjunctiveForm / SimplifyConjunction of an operand, a copy when the
// operand has none (a value used as a condition).
CExpr* ConjunctiveOf(const CExpr* pOperand) {
    if (pOperand == nullptr) return nullptr;
    CExpr* pResult = pOperand->ToConjunctiveForm();
    return pResult != nullptr ? pResult : pOperand->DeepCopy();
}

CExpr* SimplifiedOf(const CExpr* pOperand) {
    if (pOperand == nullptr) return nullptr;
    CExpr* pResult = pOperand->SimplifyConjunction();
    return pResult != nullptr ? pResult : pOperand->DeepCopy();
}

// A bare copy of a binary connective over two new operands.
CExpr* WithOperands(const CExpr& node, CExpr* pLeft, CExpr* pRight) {
    // Both operands are owned from the first line on, so they are not lost if copying the node
    // throws.
    CExprHolder left(pLeft);
    CExprHolder right(pRight);
    CExpr* pCopy = node.BareCopy();
    pCopy->SetOperand(0, left.Release());
    pCopy->SetOperand(1, right.Release());
    return pCopy;
}

// A node's disjuncts (deep copies) into a vector.
std::vector<CExpr*> DisjunctsOf(const CExpr& node) {
    // The caller owns the collected nodes and gives them to DeleteAll when done.
    CObList list;
    node.CollectDisjuncts(list);
    std::vector<CExpr*> nodes;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) nodes.push_back(static_cast<CExpr*>(list.GetNext(pos)));
    return nodes;
}

// A node that has a parent belongs to that tree and is only dropped from the vector.
void DeleteAll(std::vector<CExpr*>& nodes) {
    for (CExpr* pNode : nodes)
        if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
    nodes.clear();
}

// Every disjunct of b has an equivalent among the disjuncts of a.
bool Contains(const std::vector<CExpr*>& a, const std::vector<CExpr*>& b) {
    // Read as clauses, this means that b implies a: with a = x or y or z and b = x or y, a adds
    // nothing once b holds. The test goes one way only; the reverse needs a second call or equal
    // sizes without duplicates. An empty b is contained in every a.
    for (const CExpr* pB : b) {
        bool bFound = false;
        for (const CExpr* pA : a)
            if (IsEquivalentExpr(pA, pB)) {
                bFound = true;
                break;
            }
        if (!bFound) return false;
    }
    return true;
}

// Copies are handed over so that the clause keeps its own nodes and can still be freed by its
// owner.
CExpr* BalancedOrOfCopies(const std::vector<CExpr*>& clause) {
    std::vector<CExpr*> copies;
    for (const CExpr* pNode : clause) copies.push_back(pNode->DeepCopy());
    return MakeBalancedOr(std::move(copies));
}

}  // namespace

// ---- RemoveNot -------------------------------------------------------------------------------

CExpr* CCondExprAnd::RemoveNot() const { return WithOperands(*this, WithoutNot(GetOperand(0)), WithoutNot(GetOperand(1))); }

// The connective stays the same for both and and or, since the node itself is not under a negation
// here; only what lies below it changes.
CExpr* CCondExprOr::RemoveNot() const { return WithOperands(*this, WithoutNot(GetOperand(0)), WithoutNot(GetOperand(1))); }

// ---- distribution -------------------------------------------------------------------------------

BOOL CCondExprAnd::NeedsDistribution() const {
    for (int i = 0; i < 2; ++i)
        if (const CExpr* pOperand = GetOperand(i); pOperand != nullptr && pOperand->NeedsDistribution()) return TRUE;
    return FALSE;
}

// Looks at the two direct operands only and does not ask them whether they need distribution
// themselves, unlike the and, which passes the question down.
BOOL CCondExprOr::NeedsDistribution() const {
    for (int i = 0; i < 2; ++i)
        if (const CExpr* pOperand = GetOperand(i); pOperand != nullptr && pOperand->IsConjunction()) return TRUE;
    return FALSE;
}

CExpr* CCondExprAnd::ToConjunctiveForm() const {
    // Without an or to distribute below, a copy is enough. Otherwise the operands are converted
    // independently, since joining two conjunctive forms with and gives a conjunctive form again.
    if (!NeedsDistribution()) return DeepCopy();
    return WithOperands(*this, ConjunctiveOf(GetOperand(0)), ConjunctiveOf(GetOperand(1)));
}

// Works from the bottom up and compares only the two direct operands: x and x becomes x, but (x
// and y) and x keeps both x. Repeats across levels are left to SimplifyConjuncts.
CExpr* CCondExprAnd::SimplifyConjunction() const {
    CExprHolder left(SimplifiedOf(GetOperand(0)));
    CExprHolder right(SimplifiedOf(GetOperand(1)));
    if (IsEquivalentExpr(left.Get(), right.Get())) return left.Release();
    return WithOperands(*this, left.Release(), right.Release());
}

// Tries the cheap answers first: equal operands, then no and left after simplification, then a
// common factor, and full distribution last. The result may still hold an and below an or, so
// callers must not count on a strict conjunctive form.
CExpr* CCondExprOr::ToConjunctiveForm() const {
    if (!NeedsDistribution()) return DeepCopy();
    CExprHolder left(SimplifiedOf(GetOperand(0)));
    CExprHolder right(SimplifiedOf(GetOperand(1)));
    if (IsEquivalentExpr(left.Get(), right.Get())) return left.Release();
    CExprHolder a;
    CExprHolder b;
    // From here on a is an and, taken from the right operand if possible, and b is the other side,
    // which may be an and as well. If simplification has removed the and, as in (x and x) or y,
    // the plain or x or y is the answer.
    if (right->IsAndNode()) {
        a.Reset(right.Release());
        b.Reset(left.Release());
    } else if (left->IsAndNode()) {
        a.Reset(left.Release());
        b.Reset(right.Release());
    } else {
        return MakeOr(left.Release(), right.Release());
    }
    // Flattens all levels of the and and drops absorbed conjuncts, so x and (x or y) shrinks to
    // the single x and is no longer an and.
    a.Reset(NormalizeConjunction(a.Release()));
    if (b->IsAndNode()) b.Reset(NormalizeConjunction(b.Release()));
    // A conjunct may have absorbed the other: the or of the two is always
    // a correct answer.
    if (a.Get() == nullptr || b.Get() == nullptr || !a->IsAndNode()) return MakeOr(a.Release(), b.Release());

    if (b->IsAndNode()) {
        // (c and g) or (c and f) becomes c and (g or f).
        const int pairs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        // The first index of a pair goes into a, the second into b. For (c and g) or (c and f), a
        // is c and f and b is c and g; the pair {0, 0} finds c and leaves g and f. Only the top
        // operands are compared, so a common conjunct deeper down is not found.
        for (const auto& pair : pairs) {
            const CExpr* pFromA = a->GetOperand(pair[0]);
            const CExpr* pFromB = b->GetOperand(pair[1]);
            if (!IsEquivalentExpr(pFromA, pFromB)) continue;
            const CExpr* pC = pFromB;
            const CExpr* pG = b->GetOperand(1 - pair[1]);
            const CExpr* pF = a->GetOperand(1 - pair[0]);
            CExprHolder rest;
            // With b = c and g and a = g and c, the pair {1, 0} matches c and leaves g on both
            // sides; the answer is then c and g, without a needless g or g.
            if (IsEquivalentExpr(pG, pF)) {
                rest.Reset(CopyOf(pG));
            } else {
                CExprHolder either(MakeOr(CopyOf(pG), CopyOf(pF)));
                // The new or can hold an and in g or f, so it is converted in turn. This factored
                // answer is returned without the size test that the distribution below has to
                // pass.
                rest.Reset(ConjunctiveOf(either.Get()));
            }
            auto* pAnd = new CCondExprAnd;
            pAnd->Init(CopyOf(pC), rest.Release());
            return pAnd;
        }
    }
    // Distribute the or over A; kept only when it is smaller.
    CExprHolder leftOr(MakeOr(CopyOf(a->GetOperand(0)), CopyOf(b.Get())));
    CExprHolder rightOr(MakeOr(CopyOf(a->GetOperand(1)), CopyOf(b.Get())));
    CExprHolder distributed(MakeAnd(ConjunctiveOf(leftOr.Get()), ConjunctiveOf(rightOr.Get())));
    // The comparison is with the original node, and a tie keeps the original. Distributing (y and
    // z) or x gives (y or x) and (z or x), which repeats x, so a plain case like this is answered
    // with a copy.
    if (TreeSize(distributed.Get()) < TreeSize(this)) return distributed.Release();
    return DeepCopy();
}

// ---- conjuncts and disjuncts -------------------------------------------------------------------

void CCondExprAnd::CollectConjuncts(CObList& list) const {
    for (int i = 0; i < 2; ++i)
        if (const CExpr* pOperand = GetOperand(i)) pOperand->CollectConjuncts(list);
}

// The recursion flattens nested ors from left to right: x or (y or z) yields x, y, z however the
// tree is balanced.
void CCondExprOr::CollectDisjuncts(CObList& list) const {
    for (int i = 0; i < 2; ++i)
        if (const CExpr* pOperand = GetOperand(i)) pOperand->CollectDisjuncts(list);
}

// Not a plain copy: equivalent disjuncts are reduced to the first one and the or is rebuilt
// balanced, so x or y or x becomes x or y. SimplifyConjuncts depends on clauses without
// duplicates.
CExpr* CCondExprOr::Clone() const {
    std::vector<CExpr*> disjuncts = DisjunctsOf(*this);
    std::vector<CExpr*> taken;
    for (CExpr* pDisjunct : disjuncts) {
        bool bSeen = false;
        for (const CExpr* pTaken : taken)
            if (IsEquivalentExpr(pTaken, pDisjunct)) {
                bSeen = true;
                break;
            }
        if (!bSeen) taken.push_back(pDisjunct->DeepCopy());
    }
    DeleteAll(disjuncts);
    return MakeBalancedOr(std::move(taken));
}

// ---- whole conditions -------------------------------------------------------------------------------

void DeleteExprList(CObList& list) {
    // Nodes that have gained a parent are left to it. The position moves on before the node is
    // deleted, and the emptied list makes a second call harmless.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pNode = static_cast<CExpr*>(list.GetNext(pos));
        if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
    }
    list.RemoveAll();
}

// Takes ownership of the condition and answers a separate new tree; null gives null.
CExpr* NormalizeConjunction(CExpr* pCondition) {
    CExprHolder condition(pCondition);
    if (!condition) return nullptr;
    CObList conjuncts;
    condition->CollectConjuncts(conjuncts);
    // The tree is released before the list is used, so the collected conjuncts must not be part of
    // it.
    condition.Reset(nullptr);
    CExpr* pResult = nullptr;
    try {
        pResult = SimplifyConjuncts(conjuncts);
    } catch (...) {
        DeleteExprList(conjuncts);
        throw;
    }
    DeleteExprList(conjuncts);
    return pResult;
}

CExpr* SimplifyConjuncts(const CObList& conjuncts) {
    std::vector<std::vector<CExpr*>> clauses;
    // Frees the clauses on every way out, including an exception; the result is built from copies
    // and does not depend on them.
    struct Cleanup {
        std::vector<std::vector<CExpr*>>& clauses;
        ~Cleanup() {
            for (auto& clause : clauses) DeleteAll(clause);
        }
    } cleanup{clauses};
    for (POSITION pos = conjuncts.GetHeadPosition(); pos != nullptr;) {
        const auto* pConjunct = static_cast<const CExpr*>(const_cast<CObList&>(conjuncts).GetNext(pos));
        if (pConjunct == nullptr) continue;
        // Clone and not DeepCopy, because it removes repeated disjuncts; the size comparison below
        // relies on that.
        CExprHolder copy(pConjunct->Clone());
        clauses.push_back(copy ? DisjunctsOf(*copy.Get()) : std::vector<CExpr*>{});
    }
    std::vector<size_t> result;
    std::vector<size_t> duplicates;  // newest first
    for (size_t a = 0; a < clauses.size(); ++a) {
        bool bDropped = false;
        for (size_t b = 0; b < clauses.size(); ++b) {
            // A clause that contains another one is weaker and can go: of x or y and x, only x
            // remains.
            if (b == a || !Contains(clauses[a], clauses[b])) continue;
            bDropped = true;
            // Containment with equal sizes means the same clause twice. Each of the two drops the
            // other, so both are noted and one of them has to be brought back afterwards.
            if (clauses[a].size() == clauses[b].size())
                for (size_t d : {a, b})
                    if (std::find(duplicates.begin(), duplicates.end(), d) == duplicates.end())
                        duplicates.insert(duplicates.begin(), d);
            break;
        }
        if (!bDropped) result.push_back(a);
    }
    // For x, y, x the first pass keeps only y and notes the indexes 2, 0. Index 2 is not covered
    // and comes back, index 0 is then covered by it, and the result is y and x. A duplicate that
    // contains a smaller kept clause does not return at all.
    for (size_t d : duplicates) {
        bool bCovered = false;
        for (size_t r : result)
            if (Contains(clauses[d], clauses[r])) {
                bCovered = true;
                break;
            }
        if (!bCovered) result.push_back(d);
    }
    std::vector<CExpr*> ors;
    for (size_t r : result) ors.push_back(BalancedOrOfCopies(clauses[r]));
    return MakeBalancedAnd(std::move(ors));
}

void CollectConjunctiveParts(const CExpr* pCondition, CObList& list) {
    if (pCondition == nullptr) return;
    // Negations go first, because pushing one down can expose an and that the conjunctive form
    // then splits: not (x or y) becomes two conjuncts.
    CExprHolder withoutNot(pCondition->RemoveNot());
    if (!withoutNot) withoutNot.Reset(pCondition->DeepCopy());
    CExprHolder conjunctive(ConjunctiveOf(withoutNot.Get()));
    conjunctive->CollectConjuncts(list);
}

CExpr* SimplifyCondition(const CExpr* pCondition) {
    CObList parts;
    // Owns the collected parts for the whole run, so they are freed whether a step throws or not.
    try {
        CollectConjunctiveParts(pCondition, parts);
        CExpr* pResult = SimplifyConjuncts(parts);
        DeleteExprList(parts);
        return pResult;
    } catch (...) {
        DeleteExprList(parts);
        throw;
    }
}

CExpr* MakeConjunction(const CObList& list, CExpr* pFirst) {
    std::vector<CExpr*> nodes;
    // The given node leads the conjunction. The list's nodes themselves go into the result, not
    // copies, and the list still points to them afterwards.
    if (pFirst != nullptr) nodes.push_back(pFirst);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        nodes.push_back(static_cast<CExpr*>(const_cast<CObList&>(list).GetNext(pos)));
    return MakeBalancedAnd(std::move(nodes));
}
