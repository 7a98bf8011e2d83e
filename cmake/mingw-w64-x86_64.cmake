# Cross-building the library, the model and the command line for 64-bit Windows with Debian's
# mingw-w64 (the posix thread model, for std::thread). Programs are linked statically, so the
# executables need only Windows' own DLLs; tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SEMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SEMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SEMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SEMORA_MINGW_TRIPLE}-windres)

# Libraries cross-built by scripts/build-windows.sh (nlopt) and copies of the header-only ones
# go under this prefix.
set(SEMORA_WIN_DEPS "" CACHE PATH "Prefix of the cross-built dependencies")
set(CMAKE_FIND_ROOT_PATH /usr/${SEMORA_MINGW_TRIPLE} ${SEMORA_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The host's header-only packages (CLI11, nlohmann-json) are copied into the prefix: their own
# CMake files would put the host's /usr/include on the include path.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and the discovery of their cases run under Wine.
find_program(SEMORA_WINE NAMES wine64 wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SEMORA_WINE})

# GCC 12 warns falsely of overlapping copies in std::string's operator+ when it inlines it
# (GCC bug 105329); the Linux build keeps the warning.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
