# Strategies kept outside the tree: a folder named by GLIMRA_STRATEGY_DIRS at configure
# time, holding a C++ strategy file and (with python3) a protocol strategy listed in its
# pipe-strategies.txt, gets both programs, their lines in strategy-programs.txt and their
# contract suites, which pass.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -DCTEST=...
#         -P strategy_dirs_test.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER CTEST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(folder "${WORK_DIR}/my strategies")
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY "${folder}")

# A C++ strategy: the shipped baseline's rule under a name of its own.
file(READ ${SOURCE_DIR}/src/strategies/baseline.cpp baseline)
string(REPLACE "// glimra_program: glimra DROPS_LAST_GUESS" "// glimra_program: outside-baseline DROPS_LAST_GUESS"
       source "${baseline}")
if(source STREQUAL baseline)
  message(FATAL_ERROR "baseline.cpp has no \"// glimra_program: glimra DROPS_LAST_GUESS\" line to change")
endif()
file(WRITE "${folder}/outsideBaseline.cpp" "${source}")

set(programs outside-baseline)
find_program(PYTHON3 python3)
if(PYTHON3)
  # A protocol strategy by the Python package: the first candidate, narrowed exactly.
  file(WRITE "${folder}/first.py" "import sys
sys.path.insert(0, '${SOURCE_DIR}/python')
import glimra


def first(candidates, last, grey, green, yellow, tries, silent):
    if last and (grey, green, yellow) != glimra.NO_CLUES:
        candidates = [w for w in candidates if glimra.clues(last, w) == (grey, green, yellow)]
    return (candidates[0] if candidates else ''), candidates


glimra.serve(first, 'first (Python)')
")
  file(WRITE "${folder}/pipe-strategies.txt" "# protocol strategies of this folder\n\noutside-first EXACT_NARROWING : python3 first.py\n")
  list(APPEND programs outside-first)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
if(cores GREATER 6)
  set(cores 6)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=Release -DGLIMRA_TESTS=ON -DGLIMRA_BENCHMARKS=OFF "-DGLIMRA_STRATEGY_DIRS=${folder}")

file(STRINGS ${build}/strategy-programs.txt listed)
set(targets "")
foreach(program IN LISTS programs)
  if(NOT program IN_LIST listed)
    message(FATAL_ERROR "${program} is not in strategy-programs.txt: ${listed}")
  endif()
  string(REPLACE "-" "_" target "contract_${program}")
  list(APPEND targets ${target} ${program})
endforeach()

# The tests of a gtest executable are discovered when it is built.
run(${CMAKE_COMMAND} --build ${build} --target ${targets} -j ${cores})
foreach(program IN LISTS programs)
  run(${CTEST} --test-dir ${build} -R "^${program}\\." -j ${cores})
  string(REGEX MATCH "tests passed, 0 tests failed out of ([0-9]+)" passed "${out}")
  if(NOT passed OR CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "the contract suite of ${program} did not run whole:\n${out}")
  endif()
  message(STATUS "${program}: ${CMAKE_MATCH_1} contract tests passed")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
