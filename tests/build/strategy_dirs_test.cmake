# Strategies kept outside the tree: a folder named by GLIMRA_STRATEGY_DIRS at configure
# time, holding a C++ strategy file and (with python3, and node) protocol strategies listed
# in its pipe-strategies.txt that find the tree's packages by name alone, gets every
# program, their lines in strategy-programs.txt and their contract suites, which pass.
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
  # A protocol strategy by the Python package, which it imports by its name alone, as the
  # contract suite's PYTHONPATH holds the tree's python/: the first candidate, narrowed
  # exactly.
  file(WRITE "${folder}/first.py" "import glimra


def first(candidates, last, grey, green, yellow, tries, silent):
    if last and (grey, green, yellow) != glimra.NO_CLUES:
        candidates = [w for w in candidates if glimra.clues(last, w) == (grey, green, yellow)]
    return (candidates[0] if candidates else ''), candidates


glimra.serve(first, 'first (Python)')
")
  set(listed "# protocol strategies of this folder\n\noutside-first EXACT_NARROWING : python3 first.py\n")
  list(APPEND programs outside-first)
  # The same in JavaScript, by the NODE_PATH that holds the tree's js/.
  find_program(NODE node)
  if(NODE)
    file(WRITE "${folder}/first.js" "'use strict';
const glimra = require('glimra');
glimra.serve((candidates, last, grey, green, yellow) => {
  const told = [grey, green, yellow].join();
  if (last && told !== glimra.NO_CLUES.join()) candidates = candidates.filter((w) => glimra.clues(last, w).join() === told);
  return [candidates.length > 0 ? candidates[0] : '', candidates];
}, 'first (JavaScript)');
")
    string(APPEND listed "outside-first-js EXACT_NARROWING : node first.js\n")
    list(APPEND programs outside-first-js)
  endif()
  file(WRITE "${folder}/pipe-strategies.txt" "${listed}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
# Whatever search paths this test runs with, the suites must find the packages by their own.
unset(ENV{PYTHONPATH})
unset(ENV{NODE_PATH})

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
