/*
 * Tries the setter last, so an unseen window or unknown rate leaves the swap interval untouched.
 */
#include "platform/core/pacing/pacing_choice.h"

PaceBy ChoosePacing(int refresh_hz, const std::function<bool()>& set_swap_interval, bool unseen) {
    if (unseen || refresh_hz <= 0) return PaceBy::Clock;
    return set_swap_interval && set_swap_interval() ? PaceBy::VerticalBlank : PaceBy::Clock;
}
