#pragma once
// New files of the program's own beside a file the user named: in the same folder (so that a
// rename or ffmpeg's copy stays on one file system), named after it, and never one that existed
// before, whatever names the folder holds.
#include <string>

#include <sys/types.h>

struct Beside {
    std::string dir;    // the folder with its separator, or empty for the current one
    std::string base;   // the file's name, cut short enough that a few more letters are allowed
};
Beside SplitBeside(const std::string& path);

// Makes `path<infix>XXXXXX<suffix>` (X a random letter or digit) with `mode`, opened for reading
// and writing; its name goes to `name`. The descriptor, or -1 with errno when it cannot be made.
int CreateBeside(const std::string& path, const std::string& infix, const std::string& suffix, mode_t mode,
                 std::string& name);
// The same for a folder, `path<infix>XXXXXX`: true when it was made, its name in `name`.
bool MakeFolderBeside(const std::string& path, const std::string& infix, std::string& name);
