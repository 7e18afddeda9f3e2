# Every module of src/, lowest layer first, written once: src/ builds each one and tests/ builds the
# test folder of the same path wherever there is one, so the two lists cannot drift apart.

# Modules that build and run without a display; the Qt ones link Qt Core only.
set(HUEBLOOM_CORE_MODULES
    drawing/graphics
    drawing/render
    drawing/png
    drawing/hex_color
    platform/files
    platform/defaults
    platform/dispatch
    platform/analytics
    platform/tracking
    platform/haptics
    platform/bundle
    platform/router
    toolkit/scroll_state
    catalogs/webgradients
    catalogs/uigradients
    catalogs/chinese_names
    stored_settings
    browser/color_text
    browser/shown_entries)

# Modules that need Qt Gui or Widgets, built with the app.
set(HUEBLOOM_WIDGET_MODULES
    drawing/shape
    toolkit/screen
    toolkit/theme
    toolkit/symbols
    platform/i18n
    toolkit/view
    platform/photos
    platform/application
    platform/pasteboard
    toolkit/overlay
    toolkit/lazy_grid
    toolkit/motion
    toolkit/toggle
    platform/url_opener
    platform/single_instance
    controls
    browser/save_image
    catalogs/uigradients/views
    browser/gradient_views
    settings
    browser/toasts
    browser/cards
    toolkit/widgets
    browser/menu
    browser/catalog_screens
    app)

# huebloom_add_modules(<list> [IF_PRESENT]): add_subdirectory for each module of the list, in its
# order; with IF_PRESENT, only where this folder holds one of that name.
function(huebloom_add_modules modules)
    cmake_parse_arguments(_HUEBLOOM_MODULES "IF_PRESENT" "" "" ${ARGN})
    foreach(_huebloom_module IN LISTS ${modules})
        if(NOT _HUEBLOOM_MODULES_IF_PRESENT
                OR EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_huebloom_module}/CMakeLists.txt")
            add_subdirectory(${_huebloom_module})
        endif()
    endforeach()
endfunction()
