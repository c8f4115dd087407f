#pragma once
// The file a recording goes to, written so that nothing the player already had is lost and what is
// written stays readable however the program ends.
//
// The lines go to a temporary file beside the destination (FILE.part-XXXXXX), which Keep() renames
// into place; until then an earlier FILE stays as it was, and Drop() (or the destructor) removes
// the temporary file. After Keep() the lines are appended to the file in place. Every Write() is
// whole lines, written whole or not at all: a write that stops part-way (the disk full, a file
// size limit) is cut back to where it began.
#include <memory>
#include <string>
#include <sys/types.h>

class RecordingFile {
public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile() { Drop(); Close(); }

    // Makes the temporary file beside `path`. False with `error` (naming `path`) when it cannot:
    // no such directory, no permission, or `path` is something other than a regular file.
    bool Open(const std::string& path, std::string& error);
    // False, with nothing of `lines` left in the file, when they could not all be written.
    bool Write(const std::string& lines, std::string& error);
    // Renames the temporary file to the destination. False with `error` when it cannot; the lines
    // then stay in temporary_path(), and Write goes on there.
    bool Keep(std::string& error);
    // Before Keep: removes the temporary file. Afterwards: nothing.
    void Drop();
    void Close();

    bool open() const { return fd_ >= 0; }
    bool kept() const { return kept_; }
    const std::string& temporary_path() const { return temporary_; }

private:
    std::string path_;        // where the recording goes
    std::string temporary_;   // where it is written until Keep
    int fd_ = -1;
    off_t end_ = 0;           // the end of the last whole write
    bool kept_ = false;
};

// A recording written to a file as above, for the session. Keep() renames it into place (a
// failure is told on standard error: the lines go on into the temporary file); Finish without
// Keep removes it. Null with `error` when the file cannot be made.
class RecordingOutput;
std::unique_ptr<RecordingOutput> RecordToFile(const std::string& path, const std::string& program,
                                              std::string& error);
