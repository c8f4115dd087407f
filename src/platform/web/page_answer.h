#pragma once
// Internal to the page's host: how its system half and its main loop meet.
#include <optional>

#include "platform/system.h"

// The answer the page's own question got (or its URL gave), for AskYesNoCancel.
void SetPageAnswer(Answer answer);
