# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix-threads
# flavour, so that std::thread and std::mutex work), linked statically so that
# tempconv.exe runs alone. GMP comes from the prefix in TEMPCONV_GMP_PREFIX
# (environment), which tools/build-windows.sh fills; programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEMPCONV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEMPCONV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEMPCONV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TEMPCONV_MINGW}-windres)

if(DEFINED ENV{TEMPCONV_GMP_PREFIX})
  set(TEMPCONV_GMP_PREFIX $ENV{TEMPCONV_GMP_PREFIX})
else()
  set(TEMPCONV_GMP_PREFIX $ENV{HOME}/.cache/tempconv/gmp-mingw)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${TEMPCONV_MINGW} ${TEMPCONV_GMP_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the cross-built GMP, never the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${TEMPCONV_GMP_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The main thread gets the 8 MiB stack that a Linux build has by default.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--stack,8388608")

# Programs built here (the Windows checks) run under wine when the tests run.
find_program(TEMPCONV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TEMPCONV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TEMPCONV_WINE})
endif()
