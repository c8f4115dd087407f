#include "platform/core/session/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <dirent.h>
#include <sys/file.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/session/file_beside.h"
#include "platform/core/session/key_script.h"
#include "platform/core/session/open_flags.h"
#include "platform/core/session/session.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Windows has no fchmod or realpath, opens files as text unless told otherwise, and renames
// neither a file that is open nor over one that exists.
void SetMode(int, mode_t) {}
std::string RealPath(const std::string& path) {
    char full[_MAX_PATH];
    return _fullpath(full, path.c_str(), sizeof full) ? std::string(full) : path;
}
// Closes `fd`, renames, and opens the result again at `end`.
bool Rename(int& fd, off_t end, const std::string& from, const std::string& to) {
    close(fd);
    const bool moved = MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!moved) errno = EACCES;
    fd = open((moved ? to : from).c_str(), O_WRONLY | O_BINARY);
    if (fd >= 0) lseek(fd, end, SEEK_SET);
    return moved;
}
#else
void SetMode(int fd, mode_t mode) { fchmod(fd, mode); }
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return out;
}
bool Rename(int&, off_t, const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }
#endif

// What a file begins with: its first `n` bytes (fewer if it is shorter, none if it cannot be read).
std::string Head(const std::string& path, size_t n) {
    const int fd = open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string head(n, '\0');
    const ssize_t got = read(fd, head.data(), n);
    close(fd);
    head.resize(got > 0 ? (size_t)got : 0);
    return head;
}

// A recording program holds a lock on its file, the temporary one and then the one in place, for
// as long as it records: another recording onto the same file is refused rather than renamed over
// it (the first would go on writing to a file no longer there, and its game be lost).
#ifdef _WIN32
bool Lock(int) { return true; }
bool Busy(const std::string&) { return false; }
bool BusyPart(const std::string&, const std::string&, const std::string&) { return false; }
#else
bool Lock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }
bool Busy(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool busy = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return busy;
}
// Another program's temporary file for the same destination (`base`.part-XXXXXX in `dir`), other
// than `mine`, still being written.
bool BusyPart(const std::string& dir, const std::string& base, const std::string& mine) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    const std::string prefix = base + ".part-";
    bool busy = false;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && dir + name != mine && Busy(dir + name)) {
            busy = true;
            break;
        }
    }
    closedir(d);
    return busy;
}
#endif

}  // namespace

bool RecordingFile::Open(const std::string& path, std::string& error) {
    Drop();
    Close();
    kept_ = false;
    auto fail = [&](const std::string& why) {
        error = "cannot write the recording " + path + ": " + why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    path_ = path;
    mode_t mode = 0;
    struct stat st{};
#ifdef _WIN32
    const bool link = false;   // the links a Windows program is given are followed by the system
#else
    const bool link = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
#endif
    if (stat(path.c_str(), &st) == 0) {
        // A device or a pipe cannot be replaced by a file renamed over it (and must not be).
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        // Only a recording (or an empty file) is replaced: anything else the name holds, or a
        // link leads to, is the player's and stays.
        if (st.st_size > 0 && Head(path, std::strlen(kKeyScriptFormat)) != kKeyScriptFormat)
            return fail(std::string(link ? "a link to a file" : "a file") + " that is not a recording (it does not begin with " +
                        kKeyScriptFormat + "), left as it is");
        mode = st.st_mode & 07777;
        // A link to a recording: the recording is replaced, the link stays.
        path_ = RealPath(path);
        if (Busy(path_)) return fail("another program is recording onto it");
    } else if (link) {
        // Where it leads is nowhere the player chose a file to be.
        return fail("a link to a file that does not exist, left as it is");
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno));
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // Private until its mode is set: the destination's may be narrower than the umask's.
    fd_ = CreateBeside(path_, ".part-", "", 0600, temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        return fail(std::strerror(errno));
    }
    // Locked first, then the others looked for: of two programs starting together, neither
    // misses the other (both may be refused).
    const Beside at = SplitBeside(path_);
    if (!Lock(fd_) || BusyPart(at.dir, at.base, temporary_)) {
        Drop();
        return fail("another program is recording onto it");
    }
    SetMode(fd_, mode);
    end_ = 0;
    return true;
}

bool RecordingFile::Write(const std::string& lines, std::string& error) {
    if (fd_ < 0) {
        error = "the recording is closed";
        return false;
    }
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = write(fd_, lines.data() + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : ENOSPC);
            // Whatever part of the lines got in goes again: the file ends with a whole line.
            if (done > 0) {
                if (ftruncate(fd_, end_) != 0 || lseek(fd_, end_, SEEK_SET) != end_)
                    error += "; a part line may be left at the end";
            }
            return false;
        }
        done += (size_t)n;
    }
    end_ += (off_t)lines.size();
    return true;
}

bool RecordingFile::Keep(std::string& error) {
    if (kept_) return true;
    if (fd_ < 0 || temporary_.empty()) {
        error = "the recording is closed";
        return false;
    }
    if (!Rename(fd_, end_, temporary_, path_)) {
        error = "cannot rename " + temporary_ + " to " + path_ + ": " + std::strerror(errno);
        return false;
    }
    kept_ = true;
    return true;
}

void RecordingFile::Drop() {
    if (kept_ || temporary_.empty()) return;
    Close();
    unlink(temporary_.c_str());
    temporary_.clear();
}

void RecordingFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

namespace {
class FileRecording : public RecordingOutput {
public:
    FileRecording(std::string path, std::string program) : path_(std::move(path)), program_(std::move(program)) {}
    bool Open(std::string& error) { return file_.Open(path_, error); }
    bool Write(const std::string& lines, std::string& error) override { return file_.Write(lines, error); }
    void Keep() override {
        std::string error;
        if (!file_.Keep(error))
            std::fprintf(stderr, "%s: %s; the recording goes on in %s\n", program_.c_str(), error.c_str(),
                         file_.temporary_path().c_str());
    }
    void Finish(bool kept) override {
        if (!kept) file_.Drop();
        file_.Close();
    }
    std::string Name() const override { return path_; }

private:
    std::string path_, program_;
    RecordingFile file_;
};
}  // namespace

std::unique_ptr<RecordingOutput> RecordToFile(const std::string& path, const std::string& program,
                                              std::string& error) {
    auto file = std::make_unique<FileRecording>(path, program);
    if (!file->Open(error)) return nullptr;
#ifdef SIGXFSZ
    // A file size limit reached is a failed write, not the end of the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return file;
}
