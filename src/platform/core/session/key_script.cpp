/*
 * Reads key scripts and plays them back, and holds the key and answer names that the recorder
 * writes. Text fetched by ReadKeyScriptFile is checked line by line in ParseKeyScript, which fills
 * a KeyScript with events in stamp order. ScriptPlayer::Feed relies on that order: it walks the
 * events once, from front to back, and passes on those whose frame has come.
 */
#include "platform/core/session/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/core/session/open_flags.h"
#include "platform/input.h"


namespace {

// The length limit lets callers convert the text afterwards without overflow; an empty string is
// refused, since the number conversions throw on it.
bool Digits(const std::string& s, size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    return true;
}

std::string Lower(const std::string& s) {
    std::string n;
    for (char c : s) n += (char)std::tolower((unsigned char)c);
    return n;
}

}  // namespace

// Ignores case and takes "esc" and "enter" as well, so each name KeyName gives is read back as the
// same key; -1 means unknown.
int KeyByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "escape" || n == "esc") return kKeyEscape;
    if (n == "return" || n == "enter") return kKeyEnter;
    if (n == "space") return kKeySpace;
    if (n == "left") return kKeyLeft;
    if (n == "up") return kKeyUp;
    if (n == "right") return kKeyRight;
    return -1;
}

// Null for a key that scripts do not carry, which the recorder uses to leave such keys out.
const char* KeyName(int key) {
    switch (key) {
        case kKeyEscape: return "Escape";
        case kKeyEnter: return "Return";
        case kKeySpace: return "Space";
        case kKeyLeft: return "Left";
        case kKeyUp: return "Up";
        case kKeyRight: return "Right";
        default: return nullptr;
    }
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Yes: return "yes";
        case Answer::No: return "no";
        case Answer::Cancel: return "cancel";
    }
    return "no";
}

// The match is exact and in lower case; ParseKeyScript lowers the word first, so "YES" is accepted
// too.
std::optional<Answer> AnswerByName(const std::string& name) {
    for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel})
        if (name == AnswerName(a)) return a;
    return std::nullopt;
}

std::string Printable(const std::string& text, size_t max) {
    std::string out;
    for (unsigned char c : text) {
        // Checked before each byte is added, so an escape may run a little past `max`: at 19 of 20
        // characters, a byte 0x01 still goes in as the four characters \x01.
        if (out.size() >= max) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f) {
            out += (char)c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Works on a local KeyScript and moves it out at the very end, so a refused text leaves the
// caller's `script` as it was. With `cut_short` given, a broken last line without its newline is
// reported there and the lines before it are kept.
bool ParseKeyScript(const std::string& text, KeyScript& script, std::string& error, std::string* cut_short) {
    KeyScript parsed;
    std::istringstream lines(text);
    std::string line;
    long number = 0;
    bool any_event = false;
    // One line into `parsed`; a line that is refused changes nothing there.
    auto parse_line = [&]() -> bool {
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + ": \"" + Printable(line) + "\"";
            return false;
        };
        if (line.find('\0') != std::string::npos) return bad("not a key script (binary data)");
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') return true;
        std::string extra;
        // The format line may be absent: nothing later asks whether it was seen.
        if (first == kKeyScriptFormat) {
            std::string version;
            if (number != 1) return bad("the format line must come first");
            if (!(words >> version) || !Digits(version, 6)) return bad("expected a format version");
            if (std::stol(version) != kKeyScriptVersion)
                return bad("a key script of version " + version + "; this program reads version " +
                           std::to_string(kKeyScriptVersion));
            if (words >> extra) return bad("unexpected \"" + Printable(extra) + "\"");
            return true;
        }
        if (first == "answer" || first == "seed") {
            std::string value;
            if (any_event) return bad(first + " must come before the first event");
            if (!(words >> value)) return bad("expected a value");
            if (words >> extra) return bad("unexpected \"" + Printable(extra) + "\"");
            if (first == "answer") {
                if (parsed.answer) return bad("a second answer");
                parsed.answer = AnswerByName(Lower(value));
                if (!parsed.answer) return bad("the answer is yes, no or cancel");
            } else {
                if (parsed.seed) return bad("a second seed");
                // Ten digits fit stoull with ease but can exceed 32 bits: 4294967296 passes the
                // length test and is refused by the comparison.
                if (!Digits(value, 10) || std::stoull(value) > 0xffffffffull)
                    return bad("the seed is a number 0..4294967295");
                parsed.seed = (uint32_t)std::stoull(value);
            }
            return true;
        }
        if (!Digits(first, std::string::npos)) return bad("expected a frame number");
        // Leading zeros are harmless; the value is what must fit.
        const size_t lead = std::min(first.find_first_not_of('0'), first.size() - 1);
        // Nine digits stay below 2147483647, so stol cannot overflow even where long has 32 bits.
        if (!Digits(first.substr(lead), 9))
            return bad("expected a frame number of at most " + std::to_string(kMaxScriptFrame));
        ScriptEvent e{ScriptEvent::kPress, std::stol(first.substr(lead)), 0};
        // Equal stamps are allowed, as several events can belong to one frame.
        if (!parsed.events.empty() && e.frame < parsed.events.back().frame)
            return bad("stamp " + first + " after " + std::to_string(parsed.events.back().frame) +
                       ": stamps must not go down");
        std::string verb, key;
        if (!(words >> verb)) return bad("expected press, down, up, repeat, unfocus, click or close");
        if (verb == "click") {
            e.kind = ScriptEvent::kClick;
        } else if (verb == "close") {
            e.kind = ScriptEvent::kClose;
        } else if (verb == "unfocus") {
            e.kind = ScriptEvent::kUnfocus;
        } else if (verb == "press" || verb == "down" || verb == "up" || verb == "repeat") {
            e.kind = verb == "press"  ? ScriptEvent::kPress
                     : verb == "down" ? ScriptEvent::kDown
                     : verb == "up"   ? ScriptEvent::kUp
                                      : ScriptEvent::kRepeat;
            if (!(words >> key)) return bad("expected a key name");
            e.key = KeyByName(key);
            if (e.key < 0) return bad("unknown key \"" + Printable(key, 20) + "\"");
        } else {
            return bad("unknown action \"" + Printable(verb, 20) + "\"");
        }
        if (words >> extra) return bad("unexpected \"" + Printable(extra, 20) + "\"");
        // Added after the last check, so a refused line leaves no half-read event behind.
        parsed.events.push_back(e);
        any_event = true;
        return true;
    };
    if (cut_short) cut_short->clear();
    while (std::getline(lines, line)) {
        ++number;
        // Text without the newline that ends every line written whole.
        const bool unfinished = lines.eof();
        // getline leaves the carriage return of a CRLF ending on the line; without this it would
        // show up in the quoted error text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Editors on some systems begin a UTF-8 file with a byte-order mark.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        // A last line without its newline still counts when it parses.
        if (parse_line()) continue;
        // Only after a whole line: a file that is one unfinished line is no recording (binary data).
        if (!unfinished || !cut_short || number == 1) return false;
        *cut_short = error;
        // The message has moved to `cut_short`, and the parse goes on to succeed, so no error is
        // left standing.
        error.clear();
    }
    script = std::move(parsed);
    return true;
}

// Answers false with `error` set on failure. Once the file is open, `text` is cleared, and a
// failure part way leaves in it what was read so far, so callers must go by the result.
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
    // Opened without blocking, so a FIFO nobody writes to cannot hang us before the check below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    // When fstat fails, `ok` starts false, both checks on `st` are skipped and the last branch
    // reports errno.
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        ok = false;
    } else if (ok && (uint64_t)st.st_size > kMaxKeyScriptBytes) {
        error = path + " is too large for a key script (" + std::to_string(st.st_size) + " bytes; at most " +
                std::to_string(kMaxKeyScriptBytes) + ")";
        ok = false;
    } else if (!ok) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    }
    text.clear();
    char buf[65536];
    while (ok) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            // End of the file, the one way out of the loop that leaves `ok` true.
            break;
        } else if (text.size() + (size_t)n > kMaxKeyScriptBytes) {
            error = path + " is too large for a key script (it grew past " + std::to_string(kMaxKeyScriptBytes) +
                    " bytes while read)";
            ok = false;
        } else {
            text.append(buf, (size_t)n);
        }
    }
    close(fd);
    return ok;
}

// Sends the sink what is due at `frame`. A press becomes a down now and an up at the start of the
// next call: a press stamped 10 goes down in Feed(10) and up in Feed(11).
void ScriptPlayer::Feed(long frame, Sink& sink) {
    // Releases go before the new events, so presses of one key at frames 10 and 11 arrive as down,
    // up, down rather than two downs in a row.
    for (int key : tapped_) sink.Feed(ScriptEvent::kUp, key);
    tapped_.clear();
    // Takes earlier stamps too, so a caller that skips frames still gets each event once, in
    // order.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        if (e.kind == ScriptEvent::kPress) {
            sink.Feed(ScriptEvent::kDown, e.key);
            tapped_.push_back(e.key);
        } else {
            sink.Feed(e.kind, e.key);
        }
    }
}
