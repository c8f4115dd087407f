// A stand-in for ffmpeg.exe, for the capture tool's --video under Wine (no Windows ffmpeg here).
// It answers -version; otherwise it writes into its output (its last argument) a report of what
// reached it: each argument on a line, as cmd.exe passed them, the bytes read from standard input
// when that is its input ("-i -"), and for each input file its size, with the report inside it if
// it is one of its own (so the last step's report holds the first's); an input that is a concat
// list ("-f concat") is followed by the same for each file it names.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

static const char kMark[] = "fake ffmpeg\n";

// "input NAME SIZE", then NAME's own report if it is one.
static void ReportFile(FILE* out, const char* name) {
    static char buf[65536];
    FILE* in = fopen(name, "rb");
    if (!in) {
        fprintf(out, "input %s missing\n", name);
        return;
    }
    size_t first = fread(buf, 1, sizeof buf, in), n = first;
    long long size = 0;
    for (char rest[4096]; n > 0; n = fread(rest, 1, sizeof rest, in)) size += (long long)n;
    fclose(in);
    fprintf(out, "input %s %lld\n", name, size);
    if (first >= sizeof kMark - 1 && memcmp(buf, kMark, sizeof kMark - 1) == 0) fwrite(buf, 1, first, out);
}

// Each "file 'NAME'" line of a concat list, NAME taken from the list's folder.
static void ReportListed(FILE* out, const char* list) {
    FILE* in = fopen(list, "rb");
    if (!in) return;
    const char* slash = strrchr(list, '/');
    const char* back = strrchr(list, '\\');
    if (!slash || (back && back > slash)) slash = back;
    const size_t folder = slash ? (size_t)(slash - list + 1) : 0;
    char line[1024], path[2048];
    while (fgets(line, sizeof line, in)) {
        char* end = strrchr(line, '\'');
        if (strncmp(line, "file '", 6) != 0 || !end || end < line + 6) continue;
        *end = 0;
        snprintf(path, sizeof path, "%.*s%s", (int)folder, list, line + 6);
        ReportFile(out, path);
    }
    fclose(in);
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "-version") == 0) return puts("fake ffmpeg") < 0;
    if (argc < 2) return 1;
    FILE* out = fopen(argv[argc - 1], "wb");
    if (!out) return 1;
    fputs(kMark, out);
    for (int i = 1; i < argc; ++i) fprintf(out, "arg %s\n", argv[i]);
    char buf[65536];
    int concat = 0;   // "-f concat" given for the next input
    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "-f") == 0) concat = strcmp(argv[i + 1], "concat") == 0;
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
        ReportFile(out, name);
        if (concat) ReportListed(out, name);
        concat = 0;
    }
    return fclose(out) != 0;
}
