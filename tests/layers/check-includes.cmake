# Every #include under <ROOT>/src and <ROOT>/tests/testkit against the layers each folder may
# use: an include that runs the wrong way fails.
# Run as: cmake -DROOT=<source folder> -P check-includes.cmake
#
# A layer is a folder of src/ (ui/listbox, nested in ui/, is a lower layer of its own), or one of the two parts of the
# test support. Includes name their folder; a bare name is the generated version.h, a file
# beside the includer, or an engine header.

cmake_minimum_required(VERSION 3.25)

# layer: the layers it may include besides itself
# The windows know the updates by their interface alone: only the self-updater reaches the
# updater and its wizard, so that a program without it links neither.
set(allowed_app        about selfupdate ui ui/listbox primelist tasks history settings io resources)
set(allowed_selfupdate ui wizard update settings)
set(allowed_ui         ui/listbox primelist tasks history settings io resources)
set(allowed_ui/listbox primelist)
set(allowed_about      ui settings resources)
set(allowed_wizard     update)
set(allowed_update     settings io)
set(allowed_primelist  tasks)
set(allowed_tasks      "")
set(allowed_history    io)
set(allowed_settings   io)
set(allowed_io         "")
set(allowed_resources  "")
# Test support: the core part serves tests of the layers without widgets. "publish/" is the
# maker's tool's signing (tools/publish), which the test releases are signed with.
set(allowed_testkit/core   publish update primelist tasks history settings io)
set(allowed_testkit/window testkit/core app about selfupdate ui ui/listbox primelist wizard update tasks history settings io resources)
# Headers of the two prime libraries; only the binding to them includes these.
set(engine_headers kestrilon.h murabeth.h dynarray.h)
set(engine_users tasks)

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check-includes.cmake")
endif()

function(layer_of path out)
    if(path MATCHES "^ui/listbox/")
        set(${out} "ui/listbox" PARENT_SCOPE)
    elseif(path MATCHES "^(testkit/[^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# Paths relative to the include root they are named from: src/, or tests/ for the test support.
file(GLOB_RECURSE src_sources RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
file(GLOB_RECURSE kit_sources RELATIVE "${ROOT}" "${ROOT}/tests/testkit/*.h" "${ROOT}/tests/testkit/*.cpp")
set(wrong "")
set(checked 0)
foreach(path IN LISTS src_sources kit_sources)
    string(REGEX REPLACE "^(src|tests)/" "" source "${path}")
    layer_of("${source}" from)
    if(from STREQUAL "")
        continue() # generated templates at the root of src/
    endif()
    if(NOT DEFINED allowed_${from})
        list(APPEND wrong "${path}: folder ${from} is no known layer")
        continue()
    endif()
    get_filename_component(folder "${ROOT}/${path}" DIRECTORY)
    file(STRINGS "${ROOT}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        math(EXPR checked "${checked} + 1")
        layer_of("${included}" to)
        if(to STREQUAL "")
            if(included STREQUAL "version.h" OR EXISTS "${folder}/${included}")
                continue()
            endif()
            if(included IN_LIST engine_headers AND from IN_LIST engine_users)
                continue()
            endif()
            list(APPEND wrong "${path}: \"${included}\" names no layer")
        elseif(NOT to STREQUAL from AND NOT to IN_LIST allowed_${from})
            list(APPEND wrong "${path}: ${from} may not include ${to} (\"${included}\")")
        endif()
    endforeach()
endforeach()

if(wrong)
    list(JOIN wrong "\n  " listed)
    message(FATAL_ERROR "includes against the layers:\n  ${listed}")
endif()
message(STATUS "${checked} includes in ${ROOT}/src and ${ROOT}/tests/testkit keep to the layers")
