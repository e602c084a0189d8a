# The fuzz targets in the test suite, two ways:
# - fuzz_<name>: the target built by this build (with its sanitizers, where it has them) and
#   run once on each seed of its corpus and each regression input; seconds.
# - fuzzing_<name>, label "fuzzing": libFuzzer for a fixed time on a copy of the corpus, through
#   run-fuzz.sh, which builds the targets with clang in a folder of this build and skips (77)
#   when clang with libFuzzer is missing. ./test leaves these out; .ci/run runs them.
set(ORVANTA_FUZZ_SECONDS 15 CACHE STRING "Seconds of fuzzing per target in the fuzzing_ tests")
set(_orvanta_fuzz_libraries
    inifile orvanta_settings
    messageformat orvanta_settings
    updateinfo orvanta_updatesigning
    historyencoding orvanta_history)
foreach(name inifile messageformat updateinfo historyencoding)
    list(FIND _orvanta_fuzz_libraries ${name} _index)
    math(EXPR _index "${_index} + 1")
    list(GET _orvanta_fuzz_libraries ${_index} _library)
    add_executable(fuzzreplay_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/replay.cpp)
    target_link_libraries(fuzzreplay_${name} PRIVATE ${_library} Qt6::Core)
    set(_inputs ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    if(IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
        list(APPEND _inputs ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
    endif()
    add_test(NAME fuzz_${name} COMMAND fuzzreplay_${name} ${_inputs})

    add_test(NAME fuzzing_${name}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run-fuzz.sh ${name} ${ORVANTA_FUZZ_SECONDS}
                ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fuzz)
    # One build folder shared by all: never two builds in it at once. The first run builds,
    # so the time allowed covers a build.
    set_tests_properties(fuzzing_${name} PROPERTIES
        LABELS fuzzing
        SKIP_RETURN_CODE 77
        TIMEOUT 600
        RESOURCE_LOCK orvanta_fuzz_build)
endforeach()
