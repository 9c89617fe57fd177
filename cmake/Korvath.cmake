include(GoogleTest)

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(korvath_add_folders parent)
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        cmake_path(NORMAL_PATH folder)
        if(folder STREQUAL "${PROJECT_SOURCE_DIR}/data")
            add_subdirectory(${folder} data-steps) # "data" itself is the game's, and holds none of CMake's files
        else()
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# korvath_module(<name> [PUBLIC <libraries>] [PRIVATE <libraries>])
#
# The static library <name>, from every source in and below this folder but those of a folder below with a
# CMakeLists.txt of its own, which is added too and makes a target of its own. The links state the module order.
function(korvath_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        set(prefix ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        foreach(source IN LISTS sources)
            cmake_path(IS_PREFIX prefix ${source} NORMALIZE inside)
            if(inside)
                list(REMOVE_ITEM sources ${source})
            endif()
        endforeach()
        add_subdirectory(${folder})
    endforeach()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

add_custom_target(threaded_tests)

# korvath_test(<name> [THREADED] LINK <libraries> [DEPENDS <targets>])
#
# The program test_<name>, from the sources in and below this folder; each of its tests runs in a process of its own
# and is labelled <name>. Fixtures in support/ become the library support_<name>, for the tests of higher modules too.
# THREADED tests also run under ThreadSanitizer.
function(korvath_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED" "" "LINK;DEPENDS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    file(GLOB_RECURSE fixtures CONFIGURE_DEPENDS support/*.cpp support/*.h)

    if(fixtures)
        list(REMOVE_ITEM sources ${fixtures})
        add_library(support_${name} STATIC ${fixtures})
        set_target_properties(support_${name} PROPERTIES LINKER_LANGUAGE CXX)
        target_link_libraries(support_${name} PUBLIC support ${arg_LINK})
        if(arg_DEPENDS)
            add_dependencies(support_${name} ${arg_DEPENDS})
        endif()
        set(arg_LINK support_${name})
    endif()
    if(NOT sources)
        return()
    endif()

    add_executable(test_${name} ${sources})
    set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_link_libraries(test_${name} PRIVATE support_main ${arg_LINK})
    if(arg_DEPENDS)
        add_dependencies(test_${name} ${arg_DEPENDS})
    endif()

    set(label ${name})
    if(arg_THREADED)
        string(APPEND label "-threaded")
        add_dependencies(threaded_tests test_${name})
    endif()
    gtest_discover_tests(test_${name} TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 120 PROPERTIES LABELS ${label})
endfunction()

# korvath_benchmark(<name> LINK <libraries> [DEPENDS <targets>])
#
# The program bench_<name>, from the sources in this folder.
function(korvath_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;DEPENDS")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    add_executable(bench_${name} ${sources})
    set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    target_link_libraries(bench_${name} PRIVATE bench_support ${arg_LINK})
    add_dependencies(benchmarks bench_${name})
    if(arg_DEPENDS)
        add_dependencies(bench_${name} ${arg_DEPENDS})
    endif()
    add_test(NAME bench.${name} COMMAND bench_${name} --smoke)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench)
endfunction()
