// The protocol of the transformation pipeline: a controller walks the whole
// request tree (children before their holder), decides where its rewrite
// applies and queues one transformer per place into the priority list; the
// pipeline then runs the queued transformers, lowest priority first, each
// of which changes the tree in place and is deleted right after it ran.
//
// A controller hands what it found at a place to its own CreateTransformer
// in a TransformationCandidate (a record on the controller's stack that
// does not outlive the call); the transformer copies what it needs.
//
// User-interface thread only: one pipeline runs one tree at a time.
#pragma once

#include "CObject.h"
#include "CollLists.h"
#include "wintypes.h"

class CPriorityList;
class CRqtSpecNode;
class CRqtTransformationController;

// The context of one walk of one controller: the queue its transformers go
// to. The tree walk (CRqtSpecNode::VisitChildren) hands it from node to node.
class TransformationContext {
public:
    explicit TransformationContext(CPriorityList& list) : m_list(list) {}
    CPriorityList& GetPriorityList() const { return m_list; }

private:
    CPriorityList& m_list;
};

// One place to transform, from Analyze to CreateTransformer: the node and
// the controller; concrete controllers derive their own records with what
// they found there.
struct TransformationCandidate {
    TransformationCandidate(CRqtSpecNode* pNodeIn, CRqtTransformationController* pControllerIn)
        : pNode(pNodeIn), pController(pControllerIn) {}
    virtual ~TransformationCandidate() = default;
    CRqtSpecNode* pNode;
    CRqtTransformationController* pController;
};

class CRqtTransformer : public CObject {
    DECLARE_DYNAMIC(CRqtTransformer)
public:
    CRqtTransformer(CRqtTransformationController* pController, WORD nPriority)
        : m_pController(pController), m_nPriority(nPriority) {}
    ~CRqtTransformer() override = default;
    CRqtTransformer(const CRqtTransformer&) = delete;
    CRqtTransformer& operator=(const CRqtTransformer&) = delete;

    WORD GetPriority() const { return m_nPriority; }
    CRqtTransformationController* GetController() const { return m_pController; }
    // Rewrites the tree in place.
    virtual void Transform() = 0;
    // Transform, then the controller's OnTransformed.
    void Execute();

private:
    CRqtTransformationController* m_pController;  // not owned, may be null
    WORD m_nPriority;
};

// The base of the controllers. The low 16 bits of the priority given at
// construction are the priority of every transformer the controller makes.
// Besides it a controller has a flag word of its own, which the controllers
// that use it clear in Reset.
class CRqtTransformationController : public CObject {
public:
    explicit CRqtTransformationController(DWORD dwPriority) : m_dwPriority(dwPriority) {}
    ~CRqtTransformationController() override = default;
    CRqtTransformationController(const CRqtTransformationController&) = delete;
    CRqtTransformationController& operator=(const CRqtTransformationController&) = delete;

    // Makes the transformer for one place.
    virtual CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) = 0;
    // Examines the node (after its children, by the contract of every
    // concrete controller) and queues transformers into the context's list.
    virtual void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) = 0;
    // Called when a whole walk queued nothing.
    virtual void Reset() {}
    // Called after each of the controller's transformers ran.
    virtual void OnTransformed() {}

    // Analyze the tree; Reset when nothing was queued.
    void Run(CRqtSpecNode* pTree, CPriorityList& list);
    WORD GetPriority() const { return static_cast<WORD>(m_dwPriority & 0xFFFF); }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }

protected:
    // CreateTransformer for the candidate, queued into the context's list.
    void Queue(TransformationCandidate& candidate, TransformationContext* pContext);

private:
    DWORD m_dwPriority;
    DWORD m_dwFlags = 0;
};

// The queue of the transformers of one run, by ascending priority: a
// transformer goes before the first queued one whose priority is equal or
// greater (unsigned), so among equal priorities the one queued last comes
// first. The list does not own what it holds; whoever takes a transformer
// deletes it (DeleteAll frees what is left).
class CPriorityList : public CObList {
public:
    CPriorityList() : CObList(10) {}
    ~CPriorityList() override { DeleteAll(); }
    CPriorityList(const CPriorityList&) = delete;
    CPriorityList& operator=(const CPriorityList&) = delete;

    void Add(CRqtTransformer* pTransformer);
    // The head, taken out of the list; null when it is empty.
    CRqtTransformer* TakeFirst();
    void DeleteAll();
};
