// A stand-in for ffmpeg.exe, for the capture tool's --video under Wine (no Windows ffmpeg here).
// It answers -version; otherwise it writes into its output (its last argument) a report of what
// reached it: each argument on a line, as cmd.exe passed them, the bytes read from standard input
// when that is its input ("-i -"), and for each input file its size, with the report inside it if
// it is one of its own (so the last step's report holds the first's).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

static const char kMark[] = "fake ffmpeg\n";

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "-version") == 0) return puts("fake ffmpeg") < 0;
    if (argc < 2) return 1;
    FILE* out = fopen(argv[argc - 1], "wb");
    if (!out) return 1;
    fputs(kMark, out);
    for (int i = 1; i < argc; ++i) fprintf(out, "arg %s\n", argv[i]);
    char buf[65536];
    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "-i") != 0) continue;
        const char* name = argv[i + 1];
        if (strcmp(name, "-") == 0) {
            long long bytes = 0;
            size_t n;
            _setmode(_fileno(stdin), _O_BINARY);
            while ((n = fread(buf, 1, sizeof buf, stdin)) > 0) bytes += (long long)n;
            fprintf(out, "stdin %lld\n", bytes);
            continue;
        }
        FILE* in = fopen(name, "rb");
        if (!in) {
            fprintf(out, "input %s missing\n", name);
            continue;
        }
        // Its size; and its first part, a report of ours if it starts like one.
        size_t first = fread(buf, 1, sizeof buf, in), n = first;
        long long size = 0;
        for (char rest[4096]; n > 0; n = fread(rest, 1, sizeof rest, in)) size += (long long)n;
        fclose(in);
        fprintf(out, "input %s %lld\n", name, size);
        if (first >= sizeof kMark - 1 && memcmp(buf, kMark, sizeof kMark - 1) == 0) fwrite(buf, 1, first, out);
    }
    return fclose(out) != 0;
}
