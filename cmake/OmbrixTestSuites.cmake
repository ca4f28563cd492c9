# Run by CTest before the tests: lists a GoogleTest program's tests and adds one
# CTest test per test suite, so that the program starts once for a suite's
# tests rather than once for each (a start of a sanitized test program costs
# more than most of its tests). Set by the caller: program, filter, folder,
# environment.
execute_process(COMMAND "${program}" --gtest_list_tests "--gtest_filter=${filter}"
                WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  # A program that cannot list its tests fails as a test of its own.
  get_filename_component(name "${program}" NAME)
  add_test("${name}.Listing" "${program}" --gtest_list_tests)
  return()
endif()
# The program's own exclusions follow every suite's pattern.
set(excluded "")
if(filter MATCHES "^-")
  set(excluded "${filter}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*${excluded}")
    # A suite that loads every stage takes minutes on a loaded machine. A
    # skipped test does not make its suite skipped: the suite's others ran.
    # A sound still held when the audio library closes at exit can abort it
    # there, now and then: the library's notice of it fails the suite every time.
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${folder}" ENVIRONMENT "${environment}"
                                               TIMEOUT 900 FAIL_REGULAR_EXPRESSION "devices? not closed")
  endif()
endforeach()
