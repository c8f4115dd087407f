#pragma once
// Everything the program's rules may call. No SDL, GL or audio library type appears here.
#include "display.h"
#include "float_mode.h"
#include "image.h"
#include "input.h"
#include "music.h"
#include "sound.h"
#include "system.h"
