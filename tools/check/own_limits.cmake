# A test that gives its own limit keeps it, 0 (none) too, and every other test added by name takes
# the run's, above the limit's include or below it: a scratch project is configured with such tests
# and ctest is asked what each one's limit is.
# Usage: cmake -DGENERATOR=NAME -DCTEST=PATH [-DSCRATCH=FOLDER] -P tools/check/own_limits.cmake
# Each run makes a folder of its own in FOLDER (TMPDIR's coilbreak.own_limits unless given), so that two runs of one build at once each have
# their own: in one fixed folder, each removed and rewrote what the other was configuring. A run
# holds its folder's lock while it lives, which the system lets go of however the run ends, and
# removes first the folders whose lock is free: those of runs killed before they could.
cmake_minimum_required(VERSION 3.25)
get_filename_component(module "${CMAKE_CURRENT_LIST_DIR}/../test_limit.cmake" ABSOLUTE)
if(NOT SCRATCH)
    set(SCRATCH "$ENV{TMPDIR}")
    if(NOT SCRATCH)
        set(SCRATCH /tmp)
    endif()
    string(APPEND SCRATCH /coilbreak.own_limits)
endif()
file(MAKE_DIRECTORY "${SCRATCH}")
# One run at a time clears and makes a folder, so that none is taken for a killed run's before
# its own run has locked it.
file(LOCK "${SCRATCH}" DIRECTORY GUARD PROCESS)
file(GLOB runs LIST_DIRECTORIES true "${SCRATCH}/run.*")
foreach(run IN LISTS runs)
    file(LOCK "${run}" DIRECTORY GUARD PROCESS TIMEOUT 0 RESULT_VARIABLE held)
    if(held EQUAL 0)
        file(LOCK "${run}" DIRECTORY RELEASE)
        file(REMOVE_RECURSE "${run}")
    endif()
endforeach()
execute_process(COMMAND mktemp -d "${SCRATCH}/run.XXXXXX" OUTPUT_VARIABLE scratch RESULT_VARIABLE code
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "no scratch folder could be made in ${SCRATCH} (${code})")
endif()
file(LOCK "${scratch}" DIRECTORY GUARD PROCESS)
file(LOCK "${SCRATCH}" DIRECTORY RELEASE)
# Ends the test as failed, leaving no scratch folder behind.
function(give_up message)
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "${message}")
endfunction()
file(WRITE "${scratch}/source/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(own_limits NONE)
enable_testing()
set(CB_TEST_SECONDS 30)
add_test(NAME above COMMAND true)
include(\"${module}\")
add_test(NAME below COMMAND true)
add_test(NAME unlimited COMMAND true)
set_tests_properties(unlimited PROPERTIES TIMEOUT 0)
add_test(NAME own COMMAND true)
set_tests_properties(own PROPERTIES TIMEOUT 7)
")
execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${scratch}/source" -B "${scratch}/build"
    OUTPUT_QUIET RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    give_up("the scratch project did not configure (${code})")
endif()
execute_process(COMMAND "${CTEST}" --test-dir "${scratch}/build" --show-only=json-v1
    OUTPUT_VARIABLE listing RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    give_up("ctest did not list the scratch project's tests (${code})")
endif()

# Each test's limit as ctest reads it, in whole seconds, or "none" where it has no such property.
set(limits "")
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    set(limit none)
    string(JSON properties ERROR_VARIABLE missing LENGTH "${listing}" tests ${i} properties)
    if(NOT missing AND properties GREATER 0)
        math(EXPR last_property "${properties} - 1")
        foreach(p RANGE ${last_property})
            string(JSON property GET "${listing}" tests ${i} properties ${p} name)
            if(property STREQUAL "TIMEOUT")
                string(JSON seconds GET "${listing}" tests ${i} properties ${p} value)
                string(REGEX REPLACE "\\.0*$" "" limit "${seconds}")
            endif()
        endforeach()
    endif()
    list(APPEND limits "${name}=${limit}")
endforeach()
file(REMOVE_RECURSE "${scratch}")

set(expected above=30 below=30 unlimited=0 own=7)
if(NOT limits STREQUAL expected)
    message(FATAL_ERROR "the tests' limits are ${limits}, where they should be ${expected}")
endif()
message("a test's own limit stands, 0 too, and the others take the run's")
