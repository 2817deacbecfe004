# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# Qt's threads and std::thread need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALDUN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALDUN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALDUN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KALDUN_MINGW}-windres)

# Headers and libraries come from the MinGW tree and the prefixes named on the command line,
# never from the Linux host; programs (moc, rcc, uic) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KALDUN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine, in a prefix of the build's own, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/sous_wine ${CMAKE_BINARY_DIR}/wine)
