/*
 * Turns the list's text into closed ranges, which a lookup then scans one by one. Each parse first
 * drops the earlier result, and a failed one leaves an object that matches no frame.
 */
#include "platform/capture/frame_set.h"

#include <cctype>
#include <sstream>

namespace {
// Digits only, so a sign, a space or an empty half as in "5-" is refused.
bool Number(const std::string& s, long& out) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    out = std::stol(s);
    return true;
}
}  // namespace

bool FrameSet::Parse(const std::string& spec, std::string& error) {
    all_ = false;
    ranges_.clear();
    if (spec == "all") { all_ = true; return true; }
    if (spec == "none") return true;
    std::istringstream parts(spec);
    std::string part;
    while (std::getline(parts, part, ',')) {
        size_t dash = part.find('-');
        long lo = 0, hi = 0;
        // A lone "7" becomes 7..7. "10-20-30" splits at its first dash, and "20-30" then fails as
        // a number.
        bool ok = dash == std::string::npos
                      ? Number(part, lo) && ((hi = lo), true)
                      : Number(part.substr(0, dash), lo) && Number(part.substr(dash + 1), hi) && lo <= hi;
        if (!ok) {
            error = "bad frame list \"" + spec + "\" at \"" + part + "\"";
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
