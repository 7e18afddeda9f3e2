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
endfunction()
