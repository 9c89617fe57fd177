set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Designated initialisers leave members out on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror
                    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 sees overlaps in std::string that are none.
    add_compile_options(-Wno-restrict)
endif()

# Both only make the build faster.
find_program(KORVATH_CCACHE ccache)
if(KORVATH_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KORVATH_CCACHE})
endif()
find_program(KORVATH_FAST_LINKER ld.mold)
if(KORVATH_FAST_LINKER)
    add_link_options(-fuse-ld=mold)
endif()

set(KORVATH_SANITIZERS "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(KORVATH_SANITIZERS)
    add_compile_options(-fsanitize=${KORVATH_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${KORVATH_SANITIZERS})
    # The program exports its symbols, as a library's link flags ask, so the browser's libraries would call our
    # instrumented copies of the standard library's inline functions on their own objects, whose types the vptr check
    # cannot know.
    add_compile_options(-fvisibility-inlines-hidden)
    # Instrumented code makes this analysis report values that are in fact set.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()

# With clang, every module is instrumented for libFuzzer and tests/fuzz builds its targets as fuzzers (tools/fuzz.sh).
option(KORVATH_FUZZ "Build the fuzz targets for libFuzzer; needs clang" OFF)
if(KORVATH_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KORVATH_SANITIZERS OR KORVATH_FUZZ)
    add_library(sanitizer_options OBJECT cmake/sanitizers/Options.cpp)
    link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:sanitizer_options>)
endif()
