# The fuzz targets as CTest entries fuzz_<name>: a short run each, through run-fuzz.sh, which
# builds them with clang in a folder of this build and skips (77) when clang with libFuzzer
# is missing. The first run builds, so the time allowed covers a build.
set(ORVANTA_FUZZ_SECONDS 15 CACHE STRING "Seconds of fuzzing per target in the fuzz_ tests")
foreach(name inifile messageformat updateinfo historyencoding)
    add_test(NAME fuzz_${name}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run-fuzz.sh ${name} ${ORVANTA_FUZZ_SECONDS}
                ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fuzz)
    # One build folder shared by all: never two builds in it at once.
    set_tests_properties(fuzz_${name} PROPERTIES
        SKIP_RETURN_CODE 77
        TIMEOUT 600
        RESOURCE_LOCK orvanta_fuzz_build)
endforeach()
