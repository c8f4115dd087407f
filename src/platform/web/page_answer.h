#pragma once
// The page's answer to the start-up question, from its main loop (the page's buttons, keys or URL)
// to its system half (AskYesNoCancel).
#include "platform/system.h"

// The answer the page's own question got (or its URL gave), for AskYesNoCancel.
void SetPageAnswer(Answer answer);
