# Writes the ctest file of one test program: one test a suite, which runs the suite's tests
# in one process, and one test each for the slow tests, labelled slow. A process of a
# sanitized test program takes a third of a second to start and to check its leaks at the
# end, which for a test a process was a quarter of the whole test run.
#
# A long suite named in SHARDS (Suite=k, separated by ':') becomes k tests instead, "Suite:1of3"
# and so on, each of which runs every k-th of its tests (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), so that ctest runs the parts side by side; together they run each test of
# the suite once; a suite named as one part (Suite=1) stays one test. The shards, the suites
# named so and the slow tests get a cost that puts them at the head of a parallel run that has
# no timings of an earlier one (a fresh tree), where a long test begun last would be the end
# of the run alone.
#
#   cmake -DPROGRAM=... -DOUT=... -DLABEL=... -DSLOW=Suite.Test:... -DSHARDS=Suite=k:...
#         -DENVIRONMENT=... -P suite_tests.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE ":" ";" slow "${SLOW}")
string(REPLACE ":" ";" shards "${SHARDS}")
# The cost given to the shards and the slow tests: above every test without one (0).
set(longCost 100)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")

set(script "")
set(suite "")
set(suiteSlow "")
set(suiteFast 0)
# The test of the suite read last, with the slow tests left out, and those on their own.
macro(end_suite)
  if(suiteFast GREATER 0)
    set(filter "${suite}.*")
    if(suiteSlow)
      string(REPLACE ";" ":" left "${suiteSlow}")
      string(APPEND filter "-${left}")
    endif()
    set(parts 1)
    set(named OFF)
    foreach(entry ${shards})
      if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
        set(parts ${CMAKE_MATCH_2})
        set(named ON)
      endif()
    endforeach()
    if(parts GREATER suiteFast)
      set(parts ${suiteFast})
    endif()
    if(parts GREATER 1)
      math(EXPR last "${parts} - 1")
      foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name "${suite}:${number}of${parts}")
        string(APPEND script "add_test([=[${name}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
          "set_tests_properties([=[${name}]=] PROPERTIES LABELS [=[${LABEL}]=] COST ${longCost} "
          "ENVIRONMENT [=[${ENVIRONMENT};GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${index}]=])\n")
      endforeach()
    else()
      # A long suite named as one part (Suite=1) is one test with the long tests' cost.
      set(cost "")
      if(named)
        set(cost " COST ${longCost}")
      endif()
      string(APPEND script "add_test([=[${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${suite}]=] PROPERTIES LABELS [=[${LABEL}]=]${cost} ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
    endif()
  endif()
  foreach(test ${suiteSlow})
    string(APPEND script "add_test([=[${test}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${test}]=])\n"
      "set_tests_properties([=[${test}]=] PROPERTIES LABELS slow COST ${longCost} "
      "ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
  endforeach()
endmacro()

foreach(line IN LISTS listing)
  if(line STREQUAL "")
    continue()
  elseif(NOT line MATCHES "^  ")
    end_suite()
    # "Suite." or, for a typed suite, "Suite/0.  # TypeParam = ..."
    string(REGEX REPLACE "\\.( +#.*)?$" "" suite "${line}")
    set(suiteSlow "")
    set(suiteFast 0)
  else()
    # "  Test" or, for a parameterised test, "  Test/0  # GetParam() = ..."
    string(REGEX REPLACE "^ +([^ ]+).*$" "\\1" test "${line}")
    if("${suite}.${test}" IN_LIST slow)
      list(APPEND suiteSlow "${suite}.${test}")
    else()
      math(EXPR suiteFast "${suiteFast} + 1")
    endif()
  endif()
endforeach()
end_suite()
file(WRITE "${OUT}" "${script}")
