#include "QueryPromptList.h"

#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelService.h"

namespace {

// The list a query holds while the prompt layer is not installed: always
// empty.
class EmptyPromptList : public IQueryPromptList {
public:
    void Serialize(MFCArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(0);
            return;
        }
        if (ar.ReadCount() != 0) ZEL_NOT_BUILT();  // prompt holders of a query (the prompt layer)
    }
    int GetCount() const override { return 0; }
    void RemoveDuplicateNames() override {}
    void RemoveAll() override {}
};

class BuiltInPromptServices : public IQueryPromptServices {
public:
    IQueryPromptList* CreatePromptList() override { return new EmptyPromptList; }
    // An empty list has nothing to drop, to move or to forget.
    void RemoveUnusedPrompts(AtQuery&) override {}
    void MovePrompts(AtQuery&, AtQuery&) override {}
    void ClearPromptMap(AtQuery&) override {}
    // Only the prompt layer makes drill filters.
    void GiveDrillValuesToPrompts(AtQuery&, CObject*) override { ZEL_NOT_BUILT(); }  // drill filters (the prompt layer)
    CObject* RebuildDrillFilter(AtQuery&, CObject*, AtExpr*, BOOL) override {
        // Not built yet: drill filters (the prompt layer).
        ZEL_NOT_BUILT();
    }
    CObject* BuildDrillFilter(AtQuery&, CObject*, AtExpr*, AtExpr*) override {
        // Not built yet: drill filters (the prompt layer).
        ZEL_NOT_BUILT();
    }
    void CollectDrillFilterTables(CObject*, CObList&) override { ZEL_NOT_BUILT(); }  // drill filters (the prompt layer)
    CExpr* BuildDrillCondition(AtQuery&, CObject*, BOOL, CObList&) override { ZEL_NOT_BUILT(); }  // drill filters (the prompt layer)
    // Without the prompt layer a query holds no prompts (its list refuses
    // to read any), so none lacks an answer and none was replaced.
    BOOL HasUnansweredPrompt(AtQuery&) override { return FALSE; }
    BOOL CheckPromptAnswers(AtQuery&, CObList&) override { return TRUE; }
    const IExprPromptHolderMap* GetPromptMap(AtQuery&) override { return nullptr; }
};

}  // namespace

IQueryPromptServices& QueryPromptServicesWithoutPrompts() {
    static BuiltInPromptServices s_withoutPrompts;
    return s_withoutPrompts;
}

IQueryPromptServices& GetQueryPromptServices() { return ZelService<IQueryPromptServices>::Get(); }
