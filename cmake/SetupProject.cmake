# One place for compiler flags, the static MinGW runtime and the test helper.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(SETUP_WERROR "Treat warnings as errors" OFF)
option(SETUP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(setup_options INTERFACE)
target_compile_options(setup_options INTERFACE -Wall -Wextra $<$<BOOL:${SETUP_WERROR}>:-Werror>)
if(WIN32)
    # ANSI API throughout; no DLL of the toolchain may be needed next to the program.
    target_compile_definitions(setup_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601
                                                       WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_options(setup_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()
if(SETUP_SANITIZE)
    target_compile_options(setup_options INTERFACE -fsanitize=address,undefined
                                                   -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(setup_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build instruments every library, so a fuzz target sees the coverage of the module it
# links.
if(SETUP_FUZZ)
    target_compile_options(setup_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(setup_options INTERFACE -fsanitize=address,undefined)
endif()

# Windows builds run their tests through Wine, in a prefix inside the build folder.
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
    else()
        # 32-bit: Debian's 32-bit Wine, fetched into the build folder on first use.
        set(CMAKE_CROSSCOMPILING_EMULATOR
            "${PROJECT_SOURCE_DIR}/cmake/wine32-run.sh;${CMAKE_BINARY_DIR}/wine32;${CMAKE_BINARY_DIR}/wineprefix")
    endif()
endif()

# setup_library(NAME SOURCES...) - one static library per module, linked with the project options.
function(setup_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC setup_options)
endfunction()

# setup_test(NAME SOURCES... LIBS libs...) - one GoogleTest program, run as one CTest test
# (natively, or through Wine for Windows builds).
function(setup_test name)
    if(NOT SETUP_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} setup_options GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# setup_fuzzer(NAME SOURCES... LIBS libs...) - a libFuzzer target (fuzz preset only).
function(setup_fuzzer name)
    if(NOT SETUP_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# setup_benchmark(NAME SOURCES... LIBS libs...) - a Google Benchmark program (bench preset only).
function(setup_benchmark name)
    if(NOT SETUP_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} setup_options benchmark::benchmark)
endfunction()
