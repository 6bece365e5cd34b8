# Runs the tests of PROGRAM that FILTER names (a gtest filter: names and Suite.* patterns
# separated by ':') and fails, beside a failing run, when an entry of the filter names no
# test of the program or when the run runs fewer tests than the entries name: a test
# renamed or disabled would otherwise drop out of the run unnoticed (a filter that matches
# nothing runs 0 tests and passes).
# Run with -DPROGRAM=<test program> -DFILTER=<filter>.
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${listed})")
endif()

# The program's tests, as Suite.Name ("Suite." heads its names, indented below it; a
# parameter follows a '#').
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
foreach(line ${lines})
  string(REGEX REPLACE "[ ]*#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ ]+([^ ]+)$")
    list(APPEND tests "${suite}${CMAKE_MATCH_1}")
  endif()
endforeach()

# Each entry of the filter as a regex ('*' any run of characters, '?' one).
string(REPLACE ":" ";" entries "${FILTER}")
set(named "")
set(unmatched "")
foreach(entry ${entries})
  string(REGEX REPLACE "([.+^$()|\\[\\]{}\\\\])" "\\\\\\1" regex "${entry}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  set(matched ${tests})
  list(FILTER matched INCLUDE REGEX "^${regex}$")
  if(matched)
    list(APPEND named ${matched})
  else()
    list(APPEND unmatched "${entry}")
  endif()
endforeach()
list(REMOVE_DUPLICATES named)
list(LENGTH named expected)
list(LENGTH entries entryCount)

if(unmatched)
  list(JOIN unmatched "\n  " text)
  message(FATAL_ERROR "the filter names tests that ${PROGRAM} does not hold:\n  ${text}")
endif()

execute_process(COMMAND ${PROGRAM} "--gtest_filter=${FILTER}"
                OUTPUT_VARIABLE out ECHO_OUTPUT_VARIABLE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the tests failed (${result})")
endif()
if(NOT out MATCHES "\\[==========\\] ([0-9]+) tests? from [0-9]+ test suites? ran")
  message(FATAL_ERROR "the run does not say how many tests ran")
endif()
set(ran ${CMAKE_MATCH_1})
if(ran LESS expected OR ran LESS entryCount)
  message(FATAL_ERROR "${ran} tests ran of the ${expected} that the filter's ${entryCount} entries name")
endif()
message(STATUS "${ran} tests ran of the ${expected} that the filter's ${entryCount} entries name")
