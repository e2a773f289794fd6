# Writes the CTest registrations of one test executable: one test per GoogleTest suite, run with
# a filter on that suite. Called after each link of the executable.
#   TEST_EXECUTABLE  the executable
#   TEST_PREFIX      prefix of the CTest names (the test folder)
#   CTEST_FILE       the file written, included by CTest
#   TEST_TIMEOUT     seconds the listing may take
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${TEST_EXECUTABLE}"
            --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT ${TEST_TIMEOUT})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends with a dot (before an optional comment).
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(name "${TEST_PREFIX}.${suite}")
        string(APPEND content
               "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
               "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endif()
endforeach()
if(content STREQUAL "")
    message(FATAL_ERROR "No test suite found in ${TEST_EXECUTABLE}")
endif()
file(WRITE "${CTEST_FILE}" "${content}")
