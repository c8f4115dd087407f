// The file a recording is written to: an earlier recording stays until the new one is kept, what
// is written is whole lines even when a write stops part-way, and names it cannot write to are
// refused before anything is touched.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/fixtures.h"
#include "platform/core/session/input_recorder.h"
#include "platform/core/session/recording_file.h"
#include "platform/input.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(InputRecorderFile, AnEarlierRecordingStaysUntilTheNewOneIsKept) {
    ScratchDir dir;
    const std::string path = dir.path + "/game.keys";
    std::ofstream(path) << "zingorbals-keys 1\nseed 9\nanswer no\n5 press Escape\n";
    const std::string earlier = Contents(path);
    std::string error;
    {
        RecordingFile file;
        ASSERT_TRUE(file.Open(path, error)) << error;
        ASSERT_TRUE(file.Write("zingorbals-keys 1\nseed 1\n", error)) << error;
        EXPECT_EQ(Contents(path), earlier);
        // Beside it, under a name that says whose it is.
        EXPECT_EQ(file.temporary_path().rfind(path + ".part-", 0), 0u) << file.temporary_path();
        EXPECT_EQ(Contents(file.temporary_path()), "zingorbals-keys 1\nseed 1\n");
    }   // never kept (cancelled, no display): the temporary file goes
    EXPECT_EQ(Contents(path), earlier);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.keys"});

    RecordingFile file;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Write("zingorbals-keys 1\nseed 2\nanswer no\n", error)) << error;
    ASSERT_TRUE(file.Keep(error)) << error;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.keys"});
    // Kept, it goes on growing in place: a kill from here on leaves a recording cut short.
    ASSERT_TRUE(file.Write("3 down Up\n", error)) << error;
    EXPECT_EQ(Contents(path), "zingorbals-keys 1\nseed 2\nanswer no\n3 down Up\n");
    file.Drop();   // too late: nothing goes
    file.Close();
    EXPECT_EQ(Contents(path), "zingorbals-keys 1\nseed 2\nanswer no\n3 down Up\n");
}

TEST(InputRecorderFile, TheReplacedFileKeepsItsPermissionsAndItsLink) {
    ScratchDir dir;
    const std::string real = dir.path + "/real.keys", link = dir.path + "/link.keys";
    std::ofstream(real) << "zingorbals-keys 1\nseed 9\n";
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    RecordingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(link, error)) << error;
    ASSERT_TRUE(file.Write("new\n", error) && file.Keep(error)) << error;
    struct stat st{};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents(real), "new\n");
}

TEST(InputRecorderFile, NamesItCannotWriteAreRefusedUntouched) {
    ScratchDir dir;
    const std::string fifo = dir.path + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {dir.path + "/no/such/dir.keys", "cannot write the recording " + dir.path + "/no/such/dir.keys: "},
        {"/dev/full", "cannot write the recording /dev/full: not a regular file"},
        {fifo, "cannot write the recording " + fifo + ": not a regular file"},
        {dir.path, "cannot write the recording " + dir.path + ": not a regular file"},
        {"", "cannot write the recording : no file name"},
    };
    for (const Case& c : cases) {
        RecordingFile file;
        std::string error;
        EXPECT_FALSE(file.Open(c.path, error)) << c.path;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
        EXPECT_FALSE(file.open()) << c.path;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"fifo"});
    struct stat st{};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
}

// Only a recording is replaced: a file that is something else, a link to one, and a link that
// leads nowhere are refused and stay exactly as they were. An empty file holds nothing to lose.
TEST(InputRecorderFile, OnlyARecordingIsReplacedThroughItsNameOrALink) {
    ScratchDir dir;
    const std::string notes = dir.path + "/notes.txt", empty = dir.path + "/empty.keys";
    std::ofstream(notes) << "my notes\n";
    std::ofstream(empty).flush();
    ASSERT_EQ(symlink(notes.c_str(), (dir.path + "/to-notes.keys").c_str()), 0);
    ASSERT_EQ(symlink((dir.path + "/gone.keys").c_str(), (dir.path + "/dangling.keys").c_str()), 0);
    struct Case {
        std::string name, error;
    };
    const Case refused[] = {
        {"notes.txt", "a file that is not a recording (it does not begin with zingorbals-keys), left as it is"},
        {"to-notes.keys", "a link to a file that is not a recording (it does not begin with zingorbals-keys), left as it is"},
        {"dangling.keys", "a link to a file that does not exist, left as it is"},
    };
    for (const Case& c : refused) {
        RecordingFile file;
        std::string error;
        EXPECT_FALSE(file.Open(dir.path + "/" + c.name, error)) << c.name;
        EXPECT_EQ(error, "cannot write the recording " + dir.path + "/" + c.name + ": " + c.error) << c.name;
    }
    EXPECT_EQ(Contents(notes), "my notes\n");
    char target[4096] = {};
    ASSERT_GT(readlink((dir.path + "/dangling.keys").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), dir.path + "/gone.keys");
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling.keys", "empty.keys", "notes.txt", "to-notes.keys"}));

    RecordingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(empty, error)) << error;
    ASSERT_TRUE(file.Write("zingorbals-keys 1\n", error) && file.Keep(error)) << error;
    EXPECT_EQ(Contents(empty), "zingorbals-keys 1\n");
}

// A second recording onto a file that one is being recorded onto is refused, before the first is
// kept (its temporary file) and after (the file in place); once the first is done it is allowed.
TEST(InputRecorderFile, ASecondRecordingOntoTheSameFileIsRefused) {
    ScratchDir dir;
    const std::string path = dir.path + "/game.keys";
    std::string error;
    auto first = std::make_unique<RecordingFile>();
    ASSERT_TRUE(first->Open(path, error)) << error;
    ASSERT_TRUE(first->Write("zingorbals-keys 1\n", error)) << error;
    const std::string want = "cannot write the recording " + path + ": another program is recording onto it";
    for (const char* when : {"before it is kept", "once it is kept"}) {
        RecordingFile second;
        error.clear();
        EXPECT_FALSE(second.Open(path, error)) << when;
        EXPECT_EQ(error, want) << when;
        EXPECT_FALSE(second.open()) << when;
        ASSERT_TRUE(first->Keep(error)) << error;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.keys"});
    ASSERT_TRUE(first->Write("5 press Escape\n", error)) << error;
    first.reset();
    EXPECT_EQ(Contents(path), "zingorbals-keys 1\n5 press Escape\n");
    RecordingFile third;
    EXPECT_TRUE(third.Open(path, error)) << error;
}

// A file size limit makes the kernel write part of a buffer and refuse the rest, as a full disk
// does: the file must still end with a whole line, so that it can be replayed.
TEST(InputRecorderFile, AWriteThatStopsPartWayLeavesOnlyWholeLines) {
    ScratchDir dir;
    const std::string path = dir.path + "/game.keys";
    RecordingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    InputRecorder recorder([&](const std::string& lines) { return file.Write(lines, error); });
    recorder.Seed(1);
    recorder.Answered(Answer::No);
    ASSERT_TRUE(file.Keep(error)) << error;
    const off_t whole = (off_t)Contents(path).size();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = (rlim_t)whole + 10 + 6;   // room for "2 down Up\n" and 6 bytes more
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    recorder.Present();
    recorder.KeyWentDown(kKeyUp, true);
    recorder.Present();   // "2 down Up\n" fits
    const bool first_ok = recorder.ok();
    recorder.KeyWentDown(kKeySpace, true);
    recorder.KeyWentDown(kKeyLeft, true);
    recorder.Present();   // "3 down Space\n3 down Left\n" would not
    const bool second_ok = recorder.ok();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(first_ok);
    EXPECT_FALSE(second_ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(path), "zingorbals-keys 1\nseed 1\nanswer no\n2 down Up\n");
}

}  // namespace
