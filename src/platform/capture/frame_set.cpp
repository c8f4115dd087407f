/*
 * Turns a written list of presents into inclusive ranges and tests numbers against them. Parse
 * replaces whatever the set held before; Contains scans the ranges as written, so they may overlap
 * or come unsorted.
 */
#include "platform/capture/frame_set.h"

#include <cctype>

#include "platform/core/session/key_script.h"

namespace {
// A present a script could reach: at most kMaxScriptFrame (within a long everywhere).
bool Number(const std::string& s, long& out) {
    if (s.empty()) return false;
    long long v = 0;
    for (char c : s) {
        if (!std::isdigit((unsigned char)c)) return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so a long run of digits is refused before v can overflow.
        if (v > kMaxScriptFrame) return false;
    }
    out = (long)v;
    return true;
}
}  // namespace

bool FrameSet::Parse(const std::string& spec, std::string& error) {
    all_ = false;
    ranges_.clear();
    if (spec == "all") { all_ = true; return true; }
    if (spec == "none") return true;
    // Every part between commas counts, the empty ones too ("1,2," and "1,,2" are mistakes).
    for (size_t start = 0; start <= spec.size();) {
        size_t comma = spec.find(',', start);
        if (comma == std::string::npos) comma = spec.size();
        const std::string part = spec.substr(start, comma - start);
        // After the last part this is size + 1 and ends the loop; after a trailing comma it equals
        // size, so one more, empty part is read and refused.
        start = comma + 1;
        size_t dash = part.find('-');
        long lo = 0, hi = 0;
        // "7" becomes 7 to 7; "5-3" fails on order, and "1-2-3" because its second half, "2-3", is
        // no number.
        bool ok = dash == std::string::npos
                      ? Number(part, lo) && ((hi = lo), true)
                      : Number(part.substr(0, dash), lo) && Number(part.substr(dash + 1), hi) && lo <= hi;
        if (!ok) {
            error = "bad frame list \"" + spec + "\" at \"" + part +
                    "\" (presents 0.." + std::to_string(kMaxScriptFrame) + ", single or as ranges, between commas)";
            // Drops the ranges read before the bad part.
            ranges_.clear();
            return false;
        }
        ranges_.emplace_back(lo, hi);
    }
    return true;
}

bool FrameSet::Contains(long frame) const {
    if (all_) return true;
    for (const auto& r : ranges_)
        if (frame >= r.first && frame <= r.second) return true;
    return false;
}
