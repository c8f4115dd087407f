#pragma once
// The game's update counts, the drawing's sampled texels and the mixed sound are the results of
// IEEE single and double arithmetic with every operation rounded on its own, so that a recording
// replays to the same frames on every CPU. Wider intermediates (x87 on 32-bit x86) make another
// game; cmake/FloatMode.cmake asks for SSE2 there and keeps multiply-adds unfused everywhere.
#include <cfloat>

static_assert(FLT_EVAL_METHOD == 0,
              "float and double arithmetic must be evaluated in their own precision (FLT_EVAL_METHOD 0): "
              "on 32-bit x86 build with -msse2 -mfpmath=sse");
