#pragma once
// The program's own question box (question_box.h) in an SDL window of its own, for where no box
// of the system's can be shown. Nothing when even this window cannot be made (`error` says why).
#include <optional>
#include <string>

#include "platform/system.h"

std::optional<Answer> AskInOwnWindow(const std::string& text, const std::string& caption, std::string& error);
