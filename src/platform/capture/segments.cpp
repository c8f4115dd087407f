#include "platform/capture/segments.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/session/open_flags.h"

std::string SegmentName(const std::string& folder, long s) {
    char piece[32];
    std::snprintf(piece, sizeof piece, "/%04ld.mp4", s);
    return folder + piece;
}

bool SegmentWriter::Add(long n, FramePixels rgba) {
    const long s = SegmentOf(n, length_);
    if (s != piece_) {
        if (current_ && !EndPiece()) return false;
        const std::string name = SegmentName(folder_, s);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        close(fd);
        made_.push_back(name);
        current_ = std::make_unique<VideoPipe>();
        piece_ = s;
        if (!current_->Start(name)) return false;
    }
    return current_->Add(std::move(rgba));
}

bool SegmentWriter::EndPiece() {
    // Finished before the next starts: letting the two overlap gained no time we could measure,
    // on two cores or fifteen, and cost an encoder's memory.
    const bool ok = current_->Finish();
    current_.reset();
    return ok;
}

bool SegmentWriter::Finish() { return !current_ || EndPiece(); }

void SegmentWriter::Abandon() {
    current_.reset();
    for (const std::string& name : made_) std::remove(name.c_str());
    made_.clear();
}

bool JoinSegments(const std::string& folder, long count, const std::string& sound, const std::string& out) {
    const std::string list = folder + "/list.txt";
    FILE* f = std::fopen(list.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (long s = 0; s < count; ++s) {
        // Named as they sit beside the list: ffmpeg takes a list's names from the list's folder.
        const std::string entry = VideoPipe::ListEntry(SegmentName("", s).substr(1));
        ok = std::fputs(entry.c_str(), f) >= 0 && ok;
    }
    ok = std::fclose(f) == 0 && ok;
    return ok && VideoPipe::JoinWithSound(list, sound, out);
}

void RemoveSegments(const std::string& folder) {
    // A file can appear as the last is removed; a few tries see it go.
    for (int tries = 0; tries < 20; ++tries) {
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") std::remove((folder + "/" + name).c_str());
            }
            closedir(dir);
        }
        if (rmdir(folder.c_str()) == 0 || errno == ENOENT) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
