# One library per layout folder: every .cpp below the folder belongs to it.
function(ombrix_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return() # a folder whose code has not arrived yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Our own libraries that have no code yet are left out of the link.
  set(dependencies "")
  foreach(dependency ${ARGN})
    if(NOT dependency MATCHES "^ombrix_" OR TARGET ${dependency})
      list(APPEND dependencies ${dependency})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${dependencies})
endfunction()

# A test program's own code is checks and fixtures, heavy with the test
# library's templates: unoptimised it compiles in about half the time, and the
# game's libraries it tests keep the build's flags and sanitizers.
function(ombrix_unoptimised target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# One test program per layout folder, built from every .cpp under tests/<folder>.
function(ombrix_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${name} ${sources})
  ombrix_unoptimised(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests that start the engine read the generated game data.
  if(TARGET ombrix_data)
    add_dependencies(${name} ombrix_data)
    target_compile_definitions(${name} PRIVATE OMBRIX_GAME_DATA="${CMAKE_BINARY_DIR}/OmbrixData")
  endif()
  # Tests that start processes of their own (named by the gtest filter in
  # ${name}_MULTIPROCESS) carry the label "multiprocess".
  set(filter "*")
  if(DEFINED ${name}_MULTIPROCESS)
    set(filter "-${${name}_MULTIPROCESS}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_FILTER "${${name}_MULTIPROCESS}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "OMBRIX_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" PROCESSORS 2 LABELS multiprocess)
  endif()
  ombrix_test_suites(${name} "${filter}")
endfunction()

# One CTest test per test suite of the program, its tests in one process; the
# suites are listed when CTest starts (cmake/OmbrixTestSuites.cmake).
function(ombrix_test_suites name filter)
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${suites_file} CONTENT
"set(program [==[$<TARGET_FILE:${name}>]==])
set(filter [==[${filter}]==])
set(folder [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(environment [==[OMBRIX_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/OmbrixTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_file})
endfunction()
