# Every test added by name in the including directory's build file, above the include or below it,
# takes the limit CB_TEST_SECONDS once the whole file has been read, unless it gives its own. Its
# own stands whatever it is, 0 too: ctest reads a limit of 0 as none of the test's own, so a test
# that sets 0 asks to run as long as it takes, and a limit handed over it would undo that.
function(cb_limit_named_tests)
    get_property(named_tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS named_tests)
        get_property(own TEST ${test} PROPERTY TIMEOUT SET)
        if(NOT own)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${CB_TEST_SECONDS})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL cb_limit_named_tests)
