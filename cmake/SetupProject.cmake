# One place for compiler flags, the static MinGW runtime and the test helper.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(SETUP_WERROR "Treat warnings as errors" OFF)
option(SETUP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Size budgets of the shipped programs (400 and 600 KB), checked by tests/image-check.py: a
# program that grows past its budget fails that test.
set(SETUP_EXE_MAX_BYTES 437248 CACHE STRING "Largest file size of the shipped Setup.exe, in bytes")
set(LANGPACK_EXE_MAX_BYTES 600000 CACHE STRING "Largest file size of the shipped langpack.exe")
# Longer where the tests run in the emulated system (scripts/test.sh sets it there).
set(SETUP_TEST_TIMEOUT 900 CACHE STRING "Seconds that each test program may take")

add_library(setup_options INTERFACE)
target_compile_options(setup_options INTERFACE -Wall -Wextra $<$<BOOL:${SETUP_WERROR}>:-Werror>)
if(WIN32)
    # ANSI API throughout; no DLL of the toolchain may be needed next to the program.
    target_compile_definitions(setup_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601
                                                       WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_options(setup_options INTERFACE -static -static-libgcc -static-libstdc++)
    # Each function and datum in a section of its own, so that the linker drops what nothing
    # uses.
    target_compile_options(setup_options INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(setup_options INTERFACE -Wl,--gc-sections)
    # The same source gives the same image, whatever the day or the folders: no time stamp in
    # the image, no source or build folder in what the compiler writes.
    target_compile_options(setup_options INTERFACE
                           -ffile-prefix-map=${CMAKE_BINARY_DIR}=build
                           -ffile-prefix-map=${PROJECT_SOURCE_DIR}=source)
    target_link_options(setup_options INTERFACE -Wl,--no-insert-timestamp)
    if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
        # The shipped programs are optimised as a whole at link time (setup_shipped_program);
        # the objects also hold ordinary code, which every other program links as usual.
        target_compile_options(setup_options INTERFACE -flto -ffat-lto-objects)
        target_link_options(setup_options INTERFACE
                            $<$<NOT:$<BOOL:$<TARGET_PROPERTY:SETUP_WHOLE_PROGRAM>>>:-fno-lto>)
        find_package(Python3 REQUIRED COMPONENTS Interpreter)
    endif()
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
    set_tests_properties(${name} PROPERTIES TIMEOUT ${SETUP_TEST_TIMEOUT})
    if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        # cmake/wine32-run.sh says 77 where the kernel runs no 32-bit programs.
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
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

# setup_safe_dll_loading(TARGET) - for programs run from download folders (dllsearch/DllSearch.h).
# The import table names KERNEL32 and msvcrt alone: every other system DLL that the program links
# (and those that the compiler adds by default) comes from a delay-load import library of the
# same name, found before the system's, so it is loaded on the first call into it, after the
# program has limited the DLL search. The image's load configuration is then put in place.
set(SETUP_DELAYED_DLLS user32 gdi32 advapi32 comctl32 comdlg32 shell32 ole32 oleaut32 oleacc
                       msimg32 shlwapi uxtheme version)
function(setup_safe_dll_loading target)
    if(NOT WIN32)
        return()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/delayimp)
    if(NOT TARGET delay_imports)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set(machine i386)
        else()
            set(machine i386:x86-64)
        endif()
        set(outputs)
        foreach(dll IN LISTS SETUP_DELAYED_DLLS)
            set(output ${folder}/lib${dll}.a)
            add_custom_command(
                OUTPUT ${output}
                COMMAND ${PROJECT_SOURCE_DIR}/cmake/delay-import-lib.sh ${CMAKE_NM} ${CMAKE_DLLTOOL}
                        ${CMAKE_OBJCOPY} ${machine} ${CMAKE_FIND_ROOT_PATH}/lib/lib${dll}.a
                        ${dll}.dll ${output}
                DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay-import-lib.sh
                COMMENT "Delay-load import library for ${dll}.dll" VERBATIM)
            list(APPEND outputs ${output})
        endforeach()
        add_custom_target(delay_imports DEPENDS ${outputs})
    endif()
    add_dependencies(${target} delay_imports)
    # The load configuration is data that no code refers to: kept from the linker's clean-up.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_link_options(${target} PRIVATE -Wl,--require-defined=__load_config_used)
    else()
        target_link_options(${target} PRIVATE -Wl,--require-defined=_load_config_used)
    endif()
    # ld looks in every -L folder before its own, whatever the order on the command line.
    target_link_directories(${target} BEFORE PRIVATE ${folder})
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${PROJECT_SOURCE_DIR}/cmake/set-load-config.sh ${CMAKE_NM}
                               $<TARGET_FILE:${target}>
                       VERBATIM)
endfunction()

# setup_shipped_program(TARGET) - what a program that ships gets beyond safe DLL loading: the
# smaller runtime parts of src/runtime and, in the shipped build (MinSizeRel), no symbols. The
# symbols go after the load configuration is in place, which needs them; a signature
# (scripts/sign.sh) comes after both.
function(setup_shipped_program target)
    if(NOT WIN32)
        return()
    endif()
    setup_safe_dll_loading(${target})
    target_link_libraries(${target} PRIVATE shipped_runtime)
    if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
        set_target_properties(${target} PROPERTIES SETUP_WHOLE_PROGRAM ON)
        # One partition: this compiler fails inside its link-time optimiser when the program is
        # split into several.
        target_link_options(${target} PRIVATE -flto -flto-partition=one)
        # Linked twice, so that the unwind records of the 32-bit image keep only the functions
        # in use (cmake/link-unwind.py).
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set_target_properties(${target} PROPERTIES RULE_LAUNCH_LINK
                                  "${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/link-unwind.py")
        endif()
        # strip would otherwise write the time of day into the image header.
        add_custom_command(TARGET ${target} POST_BUILD
                           COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP}
                                   $<TARGET_FILE:${target}>
                           VERBATIM)
    endif()
endfunction()
