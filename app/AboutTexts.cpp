#include "AboutTexts.h"

#include "ZelProduct.h"

AboutTexts MakeAboutTexts(const ZelVersionInfo* pInfo) {
    AboutTexts texts;
    texts.product = ZelVersionInfoGetText(pInfo, ZEL_VI_PRODUCT_NAME);
    const std::string subtitle = ZelVersionInfoGetText(pInfo, ZEL_VI_SUBTITLE);
    if (!subtitle.empty()) texts.product += " - " + subtitle;
    texts.version = ZelVersionInfoGetText(pInfo, ZEL_VI_VERSION);
    const std::string suffix = ZelVersionInfoGetText(pInfo, ZEL_VI_VERSION_SUFFIX);
    if (!suffix.empty()) texts.version += " " + suffix;
    texts.build = ZelVersionInfoGetText(pInfo, ZEL_VI_BUILD);
    texts.company = ZelVersionInfoGetText(pInfo, ZEL_VI_COMPANY);
    texts.copyright = ZelVersionInfoGetText(pInfo, ZEL_VI_COPYRIGHT);
    return texts;
}
