#include "platform/core/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/session.h"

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
    if (stat(path.c_str(), &st) == 0) {
        // A device or a pipe cannot be replaced by a file renamed over it (and must not be).
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        mode = st.st_mode & 07777;
        // A link to a recording: the recording is replaced, the link stays.
        if (char* real = realpath(path.c_str(), nullptr)) {
            path_ = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno));
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // Beside the destination, so that the rename stays within one file system; the name is kept
    // short enough to be allowed wherever the destination's is.
    const size_t slash = path_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string base = path_.substr(dir.size()).substr(0, NAME_MAX - 32);
    std::string name = dir + base + ".part-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    fd_ = mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) return fail(std::strerror(errno));
    temporary_ = buf.data();
    fchmod(fd_, mode);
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
    if (rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = "cannot rename " + temporary_ + " to " + path_ + ": " + std::strerror(errno);
        return false;
    }
    kept_ = true;
    return true;
}

void RecordingFile::Drop() {
    if (kept_ || temporary_.empty()) return;
    unlink(temporary_.c_str());
    temporary_.clear();
    Close();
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
    // A file size limit reached is a failed write, not the end of the game.
    std::signal(SIGXFSZ, SIG_IGN);
    return file;
}
