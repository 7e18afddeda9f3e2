# Every target of ours calls huebloom_set_warnings(); third-party code never sees these flags.
function(huebloom_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
        -Wnull-dereference -Wimplicit-fallthrough)
    if(HUEBLOOM_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# huebloom_add_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>] [AUTOMOC])
# One module's library: target huebloom_<name> with the alias huebloom::<name>, headers included
# from src/ ("drawing/graphics/layer.h"), and our warnings.
function(huebloom_add_library name)
    cmake_parse_arguments(ARG "AUTOMOC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    set(target huebloom_${name})
    add_library(${target} ${ARG_SOURCES})
    add_library(huebloom::${name} ALIAS ${target})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    if(ARG_PUBLIC)
        target_link_libraries(${target} PUBLIC ${ARG_PUBLIC})
    endif()
    if(ARG_PRIVATE)
        target_link_libraries(${target} PRIVATE ${ARG_PRIVATE})
    endif()
    if(ARG_AUTOMOC)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    huebloom_set_warnings(${target})
endfunction()
