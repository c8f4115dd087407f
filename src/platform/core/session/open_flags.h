#pragma once
// open()'s flags, the same on every system: Windows has no O_CLOEXEC or O_NONBLOCK (nor FIFOs to
// hang on) and opens files as text unless given O_BINARY, which the others do not know.
#include <fcntl.h>

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
