# A strategy program registered at the very end of the top CMakeLists.txt, after the
# tests folder, and one added as a new source file in src/strategies/ alone, each get their
# contract suite and their line in strategy-programs.txt.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -DCTEST=...
#         -P registration_test.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER CTEST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(copy ${WORK_DIR}/project)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${copy})

# The sources only: no repository and no build tree (any folder with a CMake cache).
file(GLOB entries RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/* ${SOURCE_DIR}/.*)
foreach(entry IN LISTS entries)
  if(entry STREQUAL ".git" OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt)
    continue()
  endif()
  file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${copy})
endforeach()
file(APPEND ${copy}/CMakeLists.txt "\nglimra_program(my-solver src/strategies/baseline.cpp)\n")
file(READ ${copy}/src/strategies/baseline.cpp baseline)
string(REPLACE "// glimra_program: glimra DROPS_LAST_GUESS" "// glimra_program: my-file-solver" newSource
       "${baseline}")
if(newSource STREQUAL baseline)
  message(FATAL_ERROR "baseline.cpp has no \"// glimra_program: glimra DROPS_LAST_GUESS\" line to change")
endif()
file(WRITE ${copy}/src/strategies/myFileSolver.cpp "${newSource}")

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run(${CMAKE_COMMAND} -S ${copy} -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=Debug -DGLIMRA_TESTS=ON -DGLIMRA_BENCHMARKS=OFF)

file(STRINGS ${build}/strategy-programs.txt programs)
foreach(program my-solver my-file-solver)
  if(NOT program IN_LIST programs)
    message(FATAL_ERROR "${program} is not in strategy-programs.txt: ${programs}")
  endif()
endforeach()

# The tests of a gtest executable are discovered when it is built.
run(${CMAKE_COMMAND} --build ${build} --target contract_my_solver contract_my_file_solver my-file-solver -j ${cores})
foreach(program my-solver my-file-solver)
  run(${CTEST} --test-dir ${build} -N -R "^${program}\\.")
  string(REGEX MATCHALL "Test +#[0-9]+: ${program}\\.[A-Za-z]" listed "${out}")
  list(LENGTH listed count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no contract tests listed for ${program}:\n${out}")
  endif()
  message(STATUS "${program} has ${count} contract tests")
endforeach()
if(NOT EXISTS ${build}/my-file-solver)
  message(FATAL_ERROR "no program my-file-solver at the top of the build folder")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
