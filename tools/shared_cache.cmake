# Included by the build: every work tree and fresh clone shares one compiler cache, objects and
# precompiled headers alike, and an object that one tree compiled names the files of whichever
# tree it is handed to. tools/check/shared_cache.py builds a scratch tree with this in two folders.
# A header's timestamp would make each tree's precompiled header its own.
add_compile_options(-Xclang -fno-pch-timestamp)
# The launcher hashes paths relative to the source tree, the precompiled header's too.
find_program(CCACHE ccache)
if(CCACHE)
    set(launcher ${CMAKE_SOURCE_DIR}/tools/compile_launcher.sh ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    # The precompiled header names its files relative to the source tree, so that one from the
    # cache finds this tree's files; the launcher leaves the tree's own path out of the hash. The
    # tree is given as the driver's option, which ccache hashes relative and the compiler still
    # reads whole: passed through -Xclang it was hashed whole, and every tree made its own header.
    list(APPEND CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -relocatable-pch -isysroot ${CMAKE_SOURCE_DIR})
    list(APPEND CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -isysroot ${CMAKE_SOURCE_DIR})
endif()

# The file macro (the test framework's failure lines, the assertions' function names) names a source
# from the tree's root: an object that the shared cache hands back names this tree's file, not that
# of the tree it was compiled in, and no folder of this machine is compiled into a program. Ccache
# makes the map's own path relative to the tree, so that every tree still hashes the same flags.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
# The debug information names the compile folder from the tree's root, and the sources from that
# folder, as a debugger joins them: an object from the shared cache then sends a debugger started
# at this tree's root to this tree's files and split debug files. Sources named from the root
# instead were joined to the compile folder, a path that does not exist.
cmake_path(RELATIVE_PATH CMAKE_BINARY_DIR BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE build_from_root)
cmake_path(RELATIVE_PATH CMAKE_SOURCE_DIR BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE root_from_build)
add_compile_options(-fdebug-compilation-dir=${build_from_root}
    -fdebug-prefix-map=${CMAKE_SOURCE_DIR}/=${root_from_build}/)

# The undefined-behaviour sanitizer names a source in its error lines by the path that the compiler
# was handed, which no prefix map changes: the sanitized build hands the compiler the tree's paths
# relative to the build folder (the launcher's --relative), so that an object from the cache names
# no other tree's folders, and the lines leave out the climb back to the root, naming src/... as
# the other reports do. The file macro's map takes the relative form too. The other builds hand the
# compiler the same commands as before, so their objects stay as they were.
if(CB_SANITIZE AND CCACHE)
    list(INSERT launcher 1 --relative)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    string(REGEX MATCHALL "[^/]+" climb "${root_from_build}")
    list(LENGTH climb climb_length)
    add_compile_options(-fsanitize-undefined-strip-path-components=${climb_length}
        -fmacro-prefix-map=${root_from_build}/=)
endif()
