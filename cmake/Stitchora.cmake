include(GoogleTest)

# stitchora_unity_exclusions(<target>)
#
# In a unity build, sources that include X11's headers compile on their own: those headers define plain names
# (None, Bool, Status, Region...) as macros and types that would reach every file batched after them.
function(stitchora_unity_exclusions target)
    get_target_property(srcs ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(src IN LISTS srcs)
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
        if(EXISTS ${src})
            file(STRINGS ${src} x11 REGEX "^#include <(X11/|gdk/gdkx)" LIMIT_COUNT 1)
            if(x11)
                set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endif()
    endforeach()
endfunction()

# stitchora_folder(<name> [DEPS targets...] [UI_DEPS targets...])
#
# Builds the folder's static library <name> from <folder>/*.cpp, and <name>_ui from <folder>/ui/*.cpp
# (the only code allowed to include wx headers). Tests: <folder>/tests/*_test.cpp become <name>_tests
# (label <name>); <folder>/ui/tests/*_test.cpp become <name>_ui_tests (labels <name> and gui, run under
# the X server with one shared lock, since they share one clipboard).
function(stitchora_folder name)
    cmake_parse_arguments(A "" "" "DEPS;UI_DEPS;TEST_DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})

    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    _stitchora_lib(${name} "${srcs}" "${A_DEPS}")

    file(GLOB ui_srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp)
    if(ui_srcs)
        _stitchora_lib(${name}_ui "${ui_srcs}" "${name};${A_UI_DEPS};dep::wx;dep::gtk;dep::x11")
    endif()

    file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp)
    if(tests)
        stitchora_test(${name}_tests "${tests}" "${name};${A_TEST_DEPS};GTest::gmock;GTest::gtest_main"
                       LABELS ${name})
    endif()

    file(GLOB ui_tests CONFIGURE_DEPENDS ${dir}/ui/tests/*_test.cpp)
    if(ui_tests)
        stitchora_test(${name}_ui_tests "${ui_tests}"
                       "${name}_ui;${A_TEST_DEPS};gui_test_main;GTest::gmock" LABELS ${name} gui)
    endif()
endfunction()

function(_stitchora_lib name srcs deps)
    if(srcs)
        add_library(${name} STATIC ${srcs})
        stitchora_unity_exclusions(${name})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${deps})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${deps})
    endif()
endfunction()

# stitchora_test(<target> <sources> <libs> LABELS labels...)
function(stitchora_test target srcs libs)
    cmake_parse_arguments(A "" "" "LABELS" ${ARGN})
    add_executable(${target} ${srcs})
    stitchora_unity_exclusions(${target})
    target_link_libraries(${target} PRIVATE ${libs} platform_testing)
    # Test code is built for a quick compile (it is most of the build); the product code it links keeps its
    # optimisation and full debug information.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${target} PRIVATE STITCHORA_BIN_DIR="${STITCHORA_BIN_DIR}"
                               STITCHORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               STITCHORA_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/artifacts")
    # The walk of every window takes long on a busy machine.
    set(timeout 600)
    if("layout" IN_LIST A_LABELS)
        set(timeout 1800)
    endif()
    set(props TIMEOUT ${timeout} FIXTURES_REQUIRED build_tree)
    # Each test process runs in folders of its own (home, program folder view, working folder); a window test on
    # an X display it holds alone (its clipboard, focus and pointer), so window tests run side by side.
    set(sandbox ${CMAKE_BINARY_DIR}/tools/test_sandbox)
    if("gui" IN_LIST A_LABELS)
        list(APPEND sandbox --display)
    endif()
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${sandbox}")
    add_dependencies(${target} test_sandbox)
    # Each layout test starts a display and a window manager of its own: one at a time, beside the window tests.
    # The walk of every window takes long on a busy two-core machine. Until ctest has timed a run (a fresh clone)
    # it starts tests in their order, which put that chain of one-at-a-time tests last, with one core idle; the
    # long ones are started first instead.
    if("layout" IN_LIST A_LABELS)
        list(APPEND props RESOURCE_LOCK layout_display TIMEOUT 1800 COST 1000)
    elseif("journeys" IN_LIST A_LABELS OR "wiring" IN_LIST A_LABELS)
        list(APPEND props COST 100)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
    # Discovery flattens list values, so more than one label is set by a script run after it.
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels_file}
         "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${A_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# stitchora_resource_library(<name> <resource folder> [OUTPUT_DIRECTORY dir] [LINKED] [DEPENDS files...])
#
# Compiles a resource folder (the text tables strings.txt, menus.txt, accelerators.txt, toolbars.txt, commands.txt,
# dialogs.txt and the folders icons/, bitmaps/, cursors/, rcdata/; see platform/ResourceFormat.h) with resgen into
# lib<name>.so, by default in the program folder. A fault in any source fails the build.
# LINKED makes a static library to link into a program instead, found by the program through the entry function
# StitchoraResources_<name> (platform::CResourceLibrary::FromLinked); its data over 1 MiB goes to a blob file the
# source pulls in. DEPENDS names further inputs of a folder that the build itself assembles.
function(stitchora_resource_library name folder)
    cmake_parse_arguments(A "LINKED" "OUTPUT_DIRECTORY" "DEPENDS" ${ARGN})
    # A folder the build assembles is known by what makes it, not by a glob taken before it exists.
    set(sources)
    if(NOT A_DEPENDS)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*)
    endif()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
    if(A_LINKED)
        add_custom_command(OUTPUT ${out} BYPRODUCTS ${out}.blob
            COMMAND resgen --linked StitchoraResources_${name} ${folder} ${out}
            DEPENDS resgen ${sources} ${A_DEPENDS}
            COMMENT "Compiling resources of ${name}"
            VERBATIM)
        add_library(${name} STATIC ${out})
        # One generated source, rebuilt when its blob changes: nothing to batch.
        set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
        set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${out}.blob)
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        return()
    endif()
    add_custom_command(OUTPUT ${out}
        COMMAND resgen ${folder} ${out}
        DEPENDS resgen ${sources}
        COMMENT "Compiling resources of ${name}"
        VERBATIM)
    add_library(${name} MODULE ${out})
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    if(A_OUTPUT_DIRECTORY)
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${A_OUTPUT_DIRECTORY})
    endif()
endfunction()

# stitchora_resource_ids(<target> <subfolder> <resource folder>...)
#
# Writes, with resgen, the names the resource folders give their ids into <subfolder>/<folder name>.h under
# the build's generated folder (with several folders, the names more than one of them gives into
# <subfolder>/Shared.h, which the others include), and makes <target> an interface library that puts them on
# the include path. Every target linking <target> is built after the headers are written.
function(stitchora_resource_ids target subfolder)
    set(root ${CMAKE_BINARY_DIR}/generated)
    set(headers)
    set(sources)
    foreach(folder IN LISTS ARGN)
        get_filename_component(name ${folder} NAME)
        list(APPEND headers ${root}/${subfolder}/${name}.h)
        file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${folder}/*)
        list(APPEND sources ${folder_sources})
    endforeach()
    list(LENGTH ARGN count)
    if(count GREATER 1)
        list(APPEND headers ${root}/${subfolder}/Shared.h)
    endif()
    add_custom_command(OUTPUT ${headers}
        COMMAND resgen --ids ${root} ${subfolder} ${ARGN}
        DEPENDS resgen ${sources}
        COMMENT "Writing the resource ids of ${subfolder}"
        VERBATIM)
    add_custom_target(${target}_headers DEPENDS ${headers})
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    add_dependencies(${target} ${target}_headers)
endfunction()
