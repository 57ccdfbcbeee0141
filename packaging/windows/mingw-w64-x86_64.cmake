# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, so
# std::thread works); the libraries it links come from scripts/windows-libs.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tandrel_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tandrel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tandrel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tandrel_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tandrel_mingw})
if(DEFINED ENV{TANDREL_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{TANDREL_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# libgcc and libstdc++ go into each program; only libwinpthread-1.dll ships beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
