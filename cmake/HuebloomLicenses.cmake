# huebloom_generate_licenses(<output file>)
# Writes the "licenses" bundle resource: a JSON array with one record per piece of software the app
# ships or links, each with "name", "text", "type", "version" and "libraries" (the shared-library
# name prefixes the entry covers; the app ignores the member, the licence test matches the app
# binary's DT_NEEDED entries against it). Versions come from what the build finds where it can: Qt
# and zlib from their CMake packages, the C library from getconf, libglvnd from pkg-config, the GCC
# runtime from the compiler, the icon set from its README. The file is rewritten only when its
# contents change.

function(_huebloom_json_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# _huebloom_license_entry(<list var> NAME … TYPE … VERSION … TEXT_FILES <files…> [LIBRARIES <prefixes…>])
function(_huebloom_license_entry entries_var)
    cmake_parse_arguments(ARG "" "NAME;TYPE;VERSION" "TEXT_FILES;LIBRARIES" ${ARGN})
    set(text "")
    foreach(file IN LISTS ARG_TEXT_FILES)
        file(READ "${file}" part)
        string(APPEND text "${part}")
    endforeach()
    string(STRIP "${text}" text)
    if(ARG_VERSION STREQUAL "")
        set(ARG_VERSION "unknown")
    endif()
    _huebloom_json_string(name "${ARG_NAME}")
    _huebloom_json_string(body "${text}")
    _huebloom_json_string(type "${ARG_TYPE}")
    _huebloom_json_string(version "${ARG_VERSION}")
    set(libraries "")
    foreach(prefix IN LISTS ARG_LIBRARIES)
        _huebloom_json_string(quoted "${prefix}")
        list(APPEND libraries "${quoted}")
    endforeach()
    list(JOIN libraries ", " libraries)
    set(entry "  {\n    \"name\": ${name},\n    \"text\": ${body},\n    \"type\": ${type},\n    \"version\": ${version},\n    \"libraries\": [${libraries}]\n  }")
    if("${${entries_var}}" STREQUAL "")
        set(${entries_var} "${entry}" PARENT_SCOPE)
    else()
        set(${entries_var} "${${entries_var}},\n${entry}" PARENT_SCOPE)
    endif()
endfunction()

function(huebloom_generate_licenses output)
    set(licenses "${PROJECT_SOURCE_DIR}/resources/licenses")

    find_package(Qt6 REQUIRED COMPONENTS Core)
    find_package(ZLIB QUIET)
    set(zlib_version "${ZLIB_VERSION_STRING}")
    if(zlib_version STREQUAL "" AND DEFINED ZLIB_VERSION)
        set(zlib_version "${ZLIB_VERSION}")
    endif()

    execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE libc_answer
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE libc_result)
    set(libc_version "")
    if(libc_result EQUAL 0 AND libc_answer MATCHES "([0-9]+(\\.[0-9]+)+)")
        set(libc_version "${CMAKE_MATCH_1}")
    endif()

    set(glvnd_version "")
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --modversion libglvnd
            OUTPUT_VARIABLE glvnd_version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()

    # The GCC runtime the app runs with is the compiler's own release line.
    set(gcc_version "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(gcc_version "${CMAKE_CXX_COMPILER_VERSION}")
    endif()

    file(READ "${PROJECT_SOURCE_DIR}/resources/icons/lucide/README.md" lucide_readme)
    set(lucide_version "")
    if(lucide_readme MATCHES "lucide-static ([0-9][0-9.]*[0-9])")
        set(lucide_version "${CMAKE_MATCH_1}")
    endif()

    set(entries "")
    _huebloom_license_entry(entries NAME "Qt" TYPE "LGPL-3.0" VERSION "${Qt6_VERSION}"
        TEXT_FILES "${licenses}/qt.txt" LIBRARIES "libQt6")
    _huebloom_license_entry(entries NAME "Lucide icons" TYPE "ISC" VERSION "${lucide_version}"
        TEXT_FILES "${PROJECT_SOURCE_DIR}/resources/icons/lucide/LICENSE")
    # The two gradient collections are data compiled into the app; their versions are the dates of
    # the repositories the tables were taken from.
    _huebloom_license_entry(entries NAME "webgradients" TYPE "MIT" VERSION "2017-02-24"
        TEXT_FILES "${PROJECT_SOURCE_DIR}/src/catalogs/webgradients/DATA-LICENSE")
    _huebloom_license_entry(entries NAME "uiGradients" TYPE "MIT" VERSION "2019-07-10"
        TEXT_FILES "${PROJECT_SOURCE_DIR}/src/catalogs/uigradients/DATA-LICENSE")
    _huebloom_license_entry(entries NAME "zlib" TYPE "Zlib" VERSION "${zlib_version}"
        TEXT_FILES "${licenses}/zlib.txt" LIBRARIES "libz.so")
    _huebloom_license_entry(entries NAME "libglvnd" TYPE "MIT" VERSION "${glvnd_version}"
        TEXT_FILES "${licenses}/libglvnd.txt" LIBRARIES "libGLX.so" "libOpenGL.so" "libGLdispatch.so" "libEGL.so"
                   "libGL.so")
    _huebloom_license_entry(entries NAME "GCC runtime libraries" TYPE "GPL-3.0-or-later WITH GCC-exception-3.1"
        VERSION "${gcc_version}" TEXT_FILES "${licenses}/gcc-runtime.txt" LIBRARIES "libstdc++.so" "libgcc_s.so")
    _huebloom_license_entry(entries NAME "GNU C Library" TYPE "LGPL-2.1-or-later" VERSION "${libc_version}"
        TEXT_FILES "${licenses}/glibc.txt" LIBRARIES "libc.so" "libm.so" "ld-linux" "libpthread.so" "libdl.so"
                   "librt.so")

    file(WRITE "${output}.new" "[\n${entries}\n]\n")
    configure_file("${output}.new" "${output}" COPYONLY)
    file(REMOVE "${output}.new")
    # Rerun when a text changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${licenses}/qt.txt" "${licenses}/zlib.txt" "${licenses}/libglvnd.txt" "${licenses}/gcc-runtime.txt"
        "${licenses}/glibc.txt" "${PROJECT_SOURCE_DIR}/resources/icons/lucide/LICENSE"
        "${PROJECT_SOURCE_DIR}/resources/icons/lucide/README.md"
        "${PROJECT_SOURCE_DIR}/src/catalogs/webgradients/DATA-LICENSE"
        "${PROJECT_SOURCE_DIR}/src/catalogs/uigradients/DATA-LICENSE")
endfunction()
