#include "PromptDialogs.h"

#include "ZelService.h"

// Not built yet while nothing installed the prompt dialogs: the not-built
// error names the service.
IPromptDialogs& GetPromptDialogs() { return ZelService<IPromptDialogs>::Get(); }

IPromptDialogs* SetPromptDialogs(IPromptDialogs* dialogs) { return ZelService<IPromptDialogs>::Install(dialogs); }
