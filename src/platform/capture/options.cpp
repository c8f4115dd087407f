/*
 * Turns the command line into one checked Options value, or ends the process with a message. The
 * arguments are read left to right in a single loop, each checked as it is met, so the first
 * mistake is the one reported. A script is loaded during that loop, but its answer and seed are
 * merged in only afterwards, which makes the position of --script among the options irrelevant.
 * The checks for a run without an end, or a very long one, come last because they need the merged
 * answer and the script's events.
 */
#include "platform/capture/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/capture/messages.h"
#include "platform/capture/workers.h"
#include "platform/core/session/replay_loader.h"
#include "platform/input.h"
#include "version.h"

namespace {

// The limits and defaults in this text are typed by hand, while the refusals below build theirs
// from the constants: a changed kMaxJobs, kMaxScriptFrame or kDefaultScriptSeed has to be carried
// over here.
const char* kUsage =
    "usage: zingorbals-capture [options]\n"
    "  --answer yes|no|cancel  the start-up question's answer (default: the script's, else no)\n"
    "  --seed N                the clock at start, which seeds the random numbers (default: the\n"
    "                          script's, else 1)\n"
    "  --script FILE           key script or recording made by zingorbals --record\n"
    "  --frames LIST           presents saved as PNG: all, none, 0-600, 1,100,5000 (default none)\n"
    "  --out DIR               where the PNG frames go (default capture/frames)\n"
    "  --wav FILE              the sound, 44100 Hz stereo 16-bit\n"
    "  --video FILE            an H.264 + AAC video at 60 fps (needs ffmpeg on PATH)\n"
    "  --stop N                end after present N, 1..999999999 (exit status 0)\n"
    "  --jobs N                processes drawing the video and the PNG frames, 1..64 (default:\n"
    "                          from the cores; the files are the same bytes whatever N is)\n"
    "  --quiet                 no progress line\n"
    "  --version               print the version and exit\n"
    "Without --stop the script must end the program (Escape or close in the game).\n"
    "Key script lines: \"120 press KEY\" (a tap, held one frame), \"300 down KEY\", \"318 up KEY\",\n"
    "\"330 repeat KEY\", \"340 unfocus\", \"400 click\", \"500 close\"; before the first event\n"
    "optionally \"answer no\" and \"seed N\"; '#' starts a comment.\n"
    "Keys: Escape, Return (or Enter), Space, Left, Up, Right.\n";

// 64 bits wide everywhere (a long is 32 on Windows, too narrow for a seed).
bool ParseLong(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    // The first test refuses an empty string, which strtoll would turn into 0 with nothing left
    // over. The second refuses trailing characters: "12x" stops at the x. errno catches a number
    // too large for 64 bits. On failure `out` has been overwritten all the same, so callers use it
    // only after true.
    return s[0] && !*end && errno == 0 && out >= 0;
}

// An hour of play: a run without --stop past it is told how long it may take.
constexpr long kLongRun = 60L * 60 * 60;

// Without --stop something must end the run: the answer Cancel, or the script.
void RefuseEndless(const Options& o) {
    // stop is -1 until --stop sets it to at least 1, so 0 or more means it was given. The answer
    // must already be merged with the script's, or a script that answers cancel would be refused
    // here.
    if (o.stop >= 0 || o.answer == Answer::Cancel || ScriptMayEnd(o.script)) return;
    const long last = LastFrame(o.script.events);
    const std::string what = o.script_path.empty()      ? "no script"
                             : o.script.events.empty() ? Shown(o.script_path) + " holds no events"
                                                       : "the script never ends the program";
    // With a last stamp of 500 the advice ends in "e.g. --stop 500"; a last stamp of 0 leaves the
    // example out.
    Refuse(what + " and no --stop: nothing would end the capture (give --stop N" +
           (last ? ", e.g. --stop " + std::to_string(last) : std::string()) + ")");
}

// A script whose stamps go on for days makes a capture that long: said before it starts.
void TellLongRun(const Options& o) {
    const long last = LastFrame(o.script.events);
    if (o.stop >= 0 || o.answer == Answer::Cancel || last <= kLongRun) return;
    // At 60 presents a second a minute is 3600 presents: 227000 gives 63 minutes, shown as 1 h 03
    // min.
    const long minutes = last / (60 * 60);
    std::fprintf(stderr,
                 "zingorbals-capture: the script goes on to present %ld, %ld h %02ld min of play at 60 presents "
                 "a second: the capture may run that long (--stop N ends it sooner)\n",
                 last, minutes / 60, minutes % 60);
}

}  // namespace

bool ScriptMayEnd(const KeyScript& script) {
    // One matching event anywhere is enough, and whether it really ends the program is not
    // checked. Releasing or repeating Escape does not count. Capture::Present relies on the same
    // answer to stop a run that outlives its script.
    return std::any_of(script.events.begin(), script.events.end(), [](const ScriptEvent& e) {
        return e.kind == ScriptEvent::kClose ||
               (e.key == kKeyEscape && (e.kind == ScriptEvent::kPress || e.kind == ScriptEvent::kDown));
    });
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    std::string error;
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // As the desktop program refuses a second --record: which one was meant is not ours to guess.
        if (a.rfind("--", 0) == 0 && a != "--help" && a != "--version" && !given.insert(a).second)
            Refuse(a + " is given twice");
        // Moves the loop's own index on, so the word taken is not read as an option afterwards. It
        // is taken whatever it looks like: "--wav --quiet" names a file --quiet.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Refuse("missing value after " + a);
            return argv[++i];
        };
        auto named = [&](const char* what) {
            std::string v = value();
            if (v.empty()) Refuse(a + " needs " + what + ", not an empty name");
            return v;
        };
        long long n = 0;
        if (a == "--answer") {
            o.answer = AnswerByName(value());
            if (!o.answer) Refuse("--answer takes yes, no or cancel");
        } else if (a == "--seed") {
            // ParseLong fills n before the comparison reads it. The upper bound keeps the cast
            // below from wrapping: 4294967296 would become 0.
            if (!ParseLong(value().c_str(), n) || n > 0xffffffffLL) Refuse("--seed takes a number 0..4294967295");
            o.seed = (uint32_t)n;
        } else if (a == "--script") {
            const std::string path = named("a file");
            LoadedReplay loaded = LoadReplay(path, ReplayNeeds::kAnything);
            if (loaded.result == LoadedReplay::kUnreadable) Refuse("cannot read the script: " + Shown(loaded.error));
            if (!loaded.ok()) Refuse(Shown(path) + ": " + loaded.error);
            // A script that was cut short is still used; this is a warning, not a refusal.
            if (!loaded.cut_short.empty())
                std::fprintf(stderr, "zingorbals-capture: %s\n", loaded.CutShortWarning(Shown(path)).c_str());
            o.script = std::move(loaded.script);
            o.script_path = path;
        } else if (a == "--frames") {
            const std::string v = named("a frame list");
            if (!o.frames.Parse(v, error)) Refuse(Shown(error));
        } else if (a == "--out") {
            o.out_dir = named("a directory");
        } else if (a == "--wav") {
            o.wav = named("a file");
        } else if (a == "--video") {
            o.video = named("a file");
        } else if (a == "--stop") {
            // As far as a script's stamps go; a long is 32 bits on Windows.
            if (!ParseLong(value().c_str(), n) || n < 1 || n > kMaxScriptFrame)
                Refuse("--stop takes a present count 1.." + std::to_string(kMaxScriptFrame));
            o.stop = (long)n;
        } else if (a == "--jobs") {
            if (!ParseLong(value().c_str(), n) || n < 1 || n > kMaxJobs)
                Refuse("--jobs takes a number of processes 1.." + std::to_string(kMaxJobs));
            // One job is accepted on every system. Without --jobs the field stays 0, and
            // Capture::Start then picks the number.
            if (n > 1 && !WorkersAvailable()) Refuse("--jobs: this system's capture runs one job only");
            o.jobs = (int)n;
        } else if (a == "--quiet") {
            o.progress = false;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            Leave(0);
        } else if (a == "--version") {
            std::printf("zingorbals-capture %s\n", ZING_VERSION);
            Leave(0);
        } else {
            std::fputs(kUsage, stderr);
            Refuse("unknown option " + Shown(a));
        }
    }
    // Checked whether or not a video is asked for. The length must be at least 1 because SegmentOf
    // divides by it.
    if (const char* v = std::getenv("ZINGORBALS_SEGMENT_PRESENTS")) {
        long long n = 0;
        if (!ParseLong(v, n) || n < 1 || n > kMaxScriptFrame)
            Refuse("ZINGORBALS_SEGMENT_PRESENTS takes a present count 1.." + std::to_string(kMaxScriptFrame));
        o.segment_presents = (long)n;
    }
    // What the command line says wins over what the script says.
    if (!o.answer) o.answer = o.script.answer.value_or(Answer::No);
    // Tests whether a seed was given, not its value, so --seed 0 is kept.
    if (!o.seed) o.seed = o.script.seed.value_or(kDefaultScriptSeed);
    RefuseEndless(o);
    TellLongRun(o);
    return o;
}
