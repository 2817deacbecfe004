# The web build with Debian's emscripten: the core and the page's face compiled to WebAssembly.
# Tests run under Node, which in version 20 must not fetch the WebAssembly of a program it runs
# from a file.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emscripten's JavaScript optimiser, run when linking, finds Debian's acorn through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
