/*
 * Turns the page's query string into a PageOptions, or into one message at the first parameter it
 * refuses. ParsePageOptions walks the string once, cutting it at each '&' and each part at its
 * first '=', and hands numbers to ParseCount and file names to FileBeside. Nothing is
 * percent-decoded, so values are judged as they stand in the URL. After a refusal the options
 * still hold what was read before it, so they count only when the result is true.
 */
#include "platform/web/page_options.h"

#include <set>

#include "platform/core/session/key_script.h"

namespace {

// Digits only (no sign, no spaces), at most `max`.
bool ParseCount(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty() || s.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + unsigned(c - '0');
        // Checked after every digit, so v is at most max before the next multiplication and cannot
        // wrap with the 32-bit limits used here: 4294967296 gets to 429496729, then passes
        // 0xffffffff and fails. On failure out keeps its old value.
        if (v > max) return false;
    }
    out = v;
    return true;
}

// A file beside the page: letters, digits, '.', '_' and '-', not starting with '.' (so neither a
// path nor another site, nor a hidden file).
bool FileBeside(const std::string& s) {
    if (s.empty() || s.size() > 100 || s[0] == '.') return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

}  // namespace

bool ParsePageOptions(const std::string& query, PageOptions& options, std::string& error) {
    options = PageOptions{};
    std::string q = query;
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    std::set<std::string> seen;
    size_t start = 0;
    while (start <= q.size() && !q.empty()) {
        size_t end = q.find('&', start);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == q.size()) break;
            continue;
        }
        const size_t eq = part.find('=');
        // Without a '=' eq is npos and the name is the whole part, so a bare "seed" gets an empty
        // value and is refused below.
        const std::string name = part.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
        // Links shared on social sites and sent by mail tools carry parameters of their own
        // (fbclid, utm_source ...): the page is theirs to count, not ours to refuse.
        if (name != "answer" && name != "seed" && name != "stop" && name != "replay" && name != "sound") {
            if (end == q.size()) break;
            continue;
        }
        // Reached only by the names above, so a repeated utm_source passes, while seed=1&seed=1 is
        // refused although both agree.
        if (!seen.insert(name).second) {
            error = "parameter '" + name + "' given twice";
            return false;
        }
        unsigned long long n = 0;
        if (name == "answer") {
            options.answer = AnswerByName(value);
            if (!options.answer) {
                error = "answer takes yes, no or cancel, not '" + value + "'";
                return false;
            }
        } else if (name == "seed") {
            if (!ParseCount(value, 0xffffffffULL, n)) {
                error = "seed takes a number 0..4294967295, not '" + value + "'";
                return false;
            }
            options.seed = uint32_t(n);
        } else if (name == "replay") {
            if (!FileBeside(value)) {
                error = "replay takes the name of a file beside the page (letters, digits, '.', '_', '-'), not '" +
                        value + "'";
                return false;
            }
            options.replay = value;
        } else if (name == "sound") {
            if (value != "keep") {
                error = "sound takes keep, not '" + value + "'";
                return false;
            }
            options.keep_sound = true;
        } else {
            // Zero parses but is refused here; the upper limit keeps the cast within a 32-bit
            // long.
            if (!ParseCount(value, 0x7fffffffULL, n) || n < 1) {
                error = "stop takes a present count of 1 or more, not '" + value + "'";
                return false;
            }
            options.stop = long(n);
        }
        if (end == q.size()) break;
    }
    return true;
}
