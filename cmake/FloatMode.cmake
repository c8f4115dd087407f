# The float arithmetic every host compiles with: IEEE single and double, each operation rounded on
# its own, so a recording replays to the same frames and sound on every CPU. Multiply-adds are
# never fused (ARM fuses them by default); 32-bit x86 computes in SSE2 registers instead of x87's
# 80-bit ones, where the game would count its updates differently. A compiler that cannot is an
# error here rather than another game at run time. src/platform/float_mode.h checks the result
# in the sources themselves.
include(CheckCXXSourceCompiles)
set(ZING_FLOAT_FLAGS -ffp-contract=off)
# (Emscripten calls its WebAssembly "x86" too.)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-7]86|x86|X86|x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4
   AND NOT EMSCRIPTEN)
  list(APPEND ZING_FLOAT_FLAGS -msse2 -mfpmath=sse)
endif()
string(REPLACE ";" " " _flags "${ZING_FLOAT_FLAGS}")
set(CMAKE_REQUIRED_FLAGS "${_flags}")
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <cfloat>
#if FLT_EVAL_METHOD != 0
#error wider intermediates
#endif
int main() { return 0; }
]] ZING_FLOAT_MODE_OK)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
if(NOT ZING_FLOAT_MODE_OK)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot compile with ${_flags} to IEEE single and double "
          "arithmetic (FLT_EVAL_METHOD 0): the game's float results would differ from every other build's. "
          "On 32-bit x86 it needs SSE2 (-msse2 -mfpmath=sse); use a compiler that has it.")
endif()
add_compile_options(${ZING_FLOAT_FLAGS})
# Every compile line, for the check that the flags reach them all (tests/cpu/float_mode.sh).
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
