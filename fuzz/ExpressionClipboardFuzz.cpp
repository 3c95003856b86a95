// libFuzzer target for the expression clipboard format's reader: any byte
// string is read as a copied expression, as a paste into the expression
// editor reads what another program may have put under the format. Damaged
// bytes must end in no expression, never in a crash, a leak or an
// over-read; an expression that was read can be copied again.
#include <cstddef>
#include <cstdint>

#include "AtExpr.h"
#include "BaseServices.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ExprTransferBytes.h"
#include "prompts/PromptLayer.h"
#include "query/QueryServices.h"

namespace {

// Boxes go nowhere; each answers its default button.
class SilentPresenter : public IZelMessagePresenter {
public:
    int Show(const char*, const char*, UINT style, UINT) override { return ZelDefaultButtonAnswer(style); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No texts are needed: a damaged format ends in no expression, quietly.
    InstallBaseServices();
    static SilentPresenter presenter;
    ZelSetMessagePresenter(&presenter);
    GetZelApp()->SetInteractive(FALSE);
    InstallQueryModelForms();
    InstallPromptLayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ExprBytes bytes(data, data + size);
    if (std::unique_ptr<AtExpr> pExpression = LoadExpressionBytes(bytes)) (void)StoreExpressionBytes(*pExpression);
    return 0;
}
