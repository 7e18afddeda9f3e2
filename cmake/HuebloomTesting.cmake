find_package(GTest REQUIRED)
include(GoogleTest)

# huebloom_add_test(NAME <name> SOURCES <files...> LIBRARIES <targets...> [QT_OFFSCREEN])
# One executable per module; every test inside it is registered with CTest separately so that a
# failure names the case. QT_OFFSCREEN runs it on Qt's offscreen platform so no display is needed.
function(huebloom_add_test)
    cmake_parse_arguments(ARG "QT_OFFSCREEN" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    huebloom_set_warnings(${ARG_NAME})
    set(environment "")
    if(ARG_QT_OFFSCREEN)
        list(APPEND environment "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${ARG_NAME}
        TEST_PREFIX "${ARG_NAME}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}")
    huebloom_add_shuffled_run(${ARG_NAME} ENVIRONMENT ${environment})
endfunction()

# huebloom_add_shuffled_run(<test target> [ENVIRONMENT <VAR=value...>] [LAUNCHER <command...>])
# The whole program once more as one CTest test, <target>.shuffled, with its cases in a random
# order (--gtest_shuffle; the seed comes from GTEST_RANDOM_SEED and the program prints it), so a
# case that only passes after or before another fails. Run separately, one case per process, no
# case sees another's leftovers. Labelled "shuffled": the debug test preset leaves these out and
# the debug-shuffled preset runs only these (CI does, with a fixed seed it prints).
function(huebloom_add_shuffled_run target)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT;LAUNCHER" ${ARGN})
    if(ARG_LAUNCHER)
        add_test(NAME ${target}.shuffled COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${target}> --gtest_shuffle)
    else()
        # Named by its target, the program runs through the cross-compiling emulator where there is
        # one (qemu-user in the ARM check).
        add_test(NAME ${target}.shuffled COMMAND ${target} --gtest_shuffle)
    endif()
    set_tests_properties(${target}.shuffled PROPERTIES LABELS shuffled ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# huebloom_add_app_string_table(<test target>)
# Compiles the app's string table into a test program at the path the app uses
# (":/i18n/huebloom_zh_CN.qm"), for tests of widgets that must switch language without linking the
# app; tests/support/app_string_table.h names the tables for hb::i18n::Translations.
function(huebloom_add_app_string_table target)
    find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
    set(output_folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_string_table")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/resources/translations/huebloom_zh_CN.ts"
        PROPERTIES OUTPUT_LOCATION "${output_folder}")
    qt_add_lrelease(${target}
        TS_FILES "${PROJECT_SOURCE_DIR}/resources/translations/huebloom_zh_CN.ts"
        QM_FILES_OUTPUT_VARIABLE tables)
    qt_add_resources(${target} ${target}_string_table
        PREFIX "/i18n"
        BASE "${output_folder}"
        FILES ${tables})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
endfunction()
