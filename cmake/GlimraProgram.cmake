# glimra_program(NAME STRATEGY_SOURCES... [EXACT_NARROWING] [DROPS_LAST_GUESS] [NO_CONTRACT])
#
# Builds the console program NAME around one strategy (its nextGuess and whatever it
# needs). The strategy sources become the object library glimra_strategy_NAME, compiled
# once and linked by the program, by its contract suite and by any test that wants that
# strategy. Relative source paths are taken from the calling folder.
#
# Unless NO_CONTRACT is given, NAME is a strategy program: it is installed, listed in
# <build>/strategy-programs.txt and gets the strategy contract suite (tests named
# "NAME.*"); EXACT_NARROWING adds the checks for a strategy that keeps exactly the
# candidates consistent with the clues. DROPS_LAST_GUESS is for a strategy whose rule is
# to drop every copy of lastGuess at every call, as the shipped baseline's is: the check
# that a game's first call keeps the carried-over word does not apply to it. NO_CONTRACT is for programs built around test
# strategies.
#
# The contract suites and the list are made once, at the end of configuration, for every
# program registered by then, so the call may stand anywhere: before or after the tests
# folder, or in another folder.

include_guard(GLOBAL)
include(GNUInstallDirs)

function(glimra_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "EXACT_NARROWING;DROPS_LAST_GUESS;NO_CONTRACT" "" "")
  if(NOT ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "glimra_program(${name}): no strategy sources given")
  endif()
  set(library glimra_strategy_${name})
  add_library(${library} OBJECT ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${library} PUBLIC glimra_harness)

  add_executable(${name} ${PROJECT_SOURCE_DIR}/src/harness/main.cpp)
  # Every program lands at the top of the build folder, wherever it is registered.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  glimra_link_strategy(${name} ${name})

  if(NOT ARG_NO_CONTRACT)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY GLIMRA_STRATEGY_PROGRAMS ${name})
    set_property(GLOBAL PROPERTY GLIMRA_STRATEGY_EXACT_${name} ${ARG_EXACT_NARROWING})
    set_property(GLOBAL PROPERTY GLIMRA_STRATEGY_DROPS_${name} ${ARG_DROPS_LAST_GUESS})
  endif()

  get_property(scheduled GLOBAL PROPERTY GLIMRA_STRATEGY_FINISH_SCHEDULED)
  if(NOT scheduled)
    set_property(GLOBAL PROPERTY GLIMRA_STRATEGY_FINISH_SCHEDULED TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _glimra_finish_strategies)
  endif()
endfunction()

# glimra_strategies_in(FOLDER [LINK LIBRARIES...])
#
# Registers every strategy source in FOLDER (a .cpp file of its own, not of a subfolder)
# that names its program in a line of its own:
#
#   // glimra_program: NAME [EXACT_NARROWING] [DROPS_LAST_GUESS] [NO_CONTRACT]
#
# as glimra_program(NAME FILE ...) would, and links its strategy with LIBRARIES. A new
# strategy is then one new file and nothing else: the folder is looked at again at every
# build, and a strategy source is read again when it changes, so a new or edited line takes
# effect at the next build. Files without the line are left alone.
function(glimra_strategies_in folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LINK")
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^// glimra_program:")
    if(NOT lines)
      continue()
    endif()
    list(LENGTH lines count)
    list(GET lines 0 line)
    set(words "")
    if(line MATCHES "^// glimra_program:(( +[^ ]+)+) *$")
      string(STRIP "${CMAKE_MATCH_1}" words)
      separate_arguments(words UNIX_COMMAND "${words}")
    endif()
    list(POP_FRONT words name)
    set(flags ${words})
    list(REMOVE_ITEM flags EXACT_NARROWING DROPS_LAST_GUESS NO_CONTRACT)
    if(NOT count EQUAL 1 OR NOT name MATCHES "^[A-Za-z0-9][A-Za-z0-9_.+-]*$" OR flags)
      message(FATAL_ERROR "${source}: the line '${line}' should be one, and read "
                          "'// glimra_program: NAME [EXACT_NARROWING] [DROPS_LAST_GUESS] [NO_CONTRACT]'")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    glimra_program(${name} ${source} ${words})
    if(ARG_LINK)
      target_link_libraries(glimra_strategy_${name} PUBLIC ${ARG_LINK})
    endif()
  endforeach()
endfunction()

# glimra_link_strategy(TARGET PROGRAM) links TARGET with the strategy of PROGRAM. The
# strategy's objects go into TARGET whole, so its nextGuess is there before the harness
# archive, which calls it, is searched: the link needs no second pass over any archive.
function(glimra_link_strategy target program)
  if(NOT TARGET glimra_strategy_${program})
    message(FATAL_ERROR "glimra_link_strategy(${target}): no strategy program '${program}' registered yet")
  endif()
  target_link_libraries(${target} PRIVATE glimra_strategy_${program})
endfunction()

# glimra_contract_program(TARGET PROGRAM) builds the contract suite of the strategy of
# PROGRAM as the executable TARGET, with the checks its registration asks for, and
# registers no test: each strategy program's suite is made so at the end of configuration,
# and a test may run the suite of a strategy meant to fail it (GoogleTest's targets must
# be known where it is called). A protocol strategy's suite keeps the strategy's standard
# error in <build>/contract-stderr/PROGRAM/, a file a test, and a fault shows its last lines.
function(glimra_contract_program target program)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/contract/strategy_contract_test.cpp)
  glimra_link_strategy(${target} ${program})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  get_property(exactNarrowing GLOBAL PROPERTY GLIMRA_STRATEGY_EXACT_${program})
  if(exactNarrowing)
    target_compile_definitions(${target} PRIVATE GLIMRA_CONTRACT_EXACT_NARROWING=1)
  endif()
  get_property(dropsLastGuess GLOBAL PROPERTY GLIMRA_STRATEGY_DROPS_${program})
  if(dropsLastGuess)
    target_compile_definitions(${target} PRIVATE GLIMRA_CONTRACT_DROPS_LAST_GUESS=1)
  endif()
  get_property(pipe GLOBAL PROPERTY GLIMRA_STRATEGY_PIPE_${program})
  if(pipe)
    target_compile_definitions(${target} PRIVATE
      GLIMRA_CONTRACT_ERRORS_DIR="${PROJECT_BINARY_DIR}/contract-stderr/${program}")
  endif()
endfunction()

# Runs once, at the end of the top directory: the contract suite of every strategy
# program and the list of their names.
function(_glimra_finish_strategies)
  get_property(programs GLOBAL PROPERTY GLIMRA_STRATEGY_PROGRAMS)
  list(JOIN programs "\n" lines)
  if(programs)
    string(APPEND lines "\n")
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/strategy-programs.txt CONTENT "${lines}")
  # For each glimra_pipe_strategy program: its name, a tab and the file its command runs.
  get_property(files GLOBAL PROPERTY GLIMRA_PIPE_STRATEGY_FILES)
  list(JOIN files "\n" lines)
  if(files)
    string(APPEND lines "\n")
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pipe-strategy-files.txt CONTENT "${lines}")

  if(NOT GLIMRA_TESTS)
    return()
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  foreach(program IN LISTS programs)
    string(MAKE_C_IDENTIFIER "contract_${program}" target)
    glimra_contract_program(${target} ${program})
    gtest_discover_tests(${target} TEST_PREFIX "${program}." TEST_LIST ${target}_TESTS DISCOVERY_TIMEOUT 60)
    # A protocol strategy, kept in the tree or outside it, finds the tree's packages by
    # their names alone (import glimra, require('glimra')): python/ and js/ go ahead of the
    # PYTHONPATH and NODE_PATH the tests run with. Set from a file read after the
    # discovered tests' (their names are known only there), since the properties of
    # gtest_discover_tests would split the two at the ';'.
    set(environment ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(CONFIGURE OUTPUT ${environment} CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION
    [==[PYTHONPATH=path_list_prepend:@PROJECT_SOURCE_DIR@/python;NODE_PATH=path_list_prepend:@PROJECT_SOURCE_DIR@/js]==])
endif()
]=] @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
  endforeach()
endfunction()

# glimra_pipe_strategy(NAME [EXACT_NARROWING] [NO_CONTRACT] COMMAND [ARGS...])
#
# A strategy program NAME whose strategy is another program, spoken to in the line
# protocol (docs/protocol.md): the menu, as glimra_program builds it, with a nextGuess
# that runs COMMAND once and sends it every call. Registered as glimra_program registers
# (installed, listed in strategy-programs.txt, given the contract suite, EXACT_NARROWING
# and NO_CONTRACT as there). An argument naming a file of the calling folder is made an
# absolute path, so the program runs from any working directory; the others (python3,
# node) are looked up on the PATH when it runs.
function(glimra_pipe_strategy name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "EXACT_NARROWING;NO_CONTRACT" "" "")
  set(words "")
  set(runs "")  # the file the command runs: its first word when a file, else its script
  foreach(word IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(NOT IS_ABSOLUTE "${word}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${word}"
       AND NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${word}")
      set(word "${CMAKE_CURRENT_SOURCE_DIR}/${word}")
    endif()
    if(NOT runs AND IS_ABSOLUTE "${word}" AND EXISTS "${word}" AND NOT IS_DIRECTORY "${word}")
      set(runs "${word}")
    endif()
    if(word MATCHES "\\)glimra\"")
      message(FATAL_ERROR "glimra_pipe_strategy(${name}): an argument holds ')glimra\"'")
    endif()
    string(APPEND words "R\"glimra(${word})glimra\", ")
  endforeach()
  if(NOT ARG_UNPARSED_ARGUMENTS AND NOT ARG_NO_CONTRACT)
    message(FATAL_ERROR "glimra_pipe_strategy(${name}): no command given")
  endif()
  set(source ${PROJECT_BINARY_DIR}/generated/pipe/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Generated by glimra_pipe_strategy (cmake/GlimraProgram.cmake): what @name@ runs.
#include "strategies/pipeSetup.h"

glimra::pipe::Setup glimra::pipe::builtSetup() { return {{@words@}, "@name@"}; }
]=] @ONLY)
  set(flags "")
  if(ARG_EXACT_NARROWING)
    list(APPEND flags EXACT_NARROWING)
  endif()
  if(ARG_NO_CONTRACT)
    list(APPEND flags NO_CONTRACT)
  endif()
  glimra_program(${name} ${PROJECT_SOURCE_DIR}/src/strategies/pipe.cpp ${source} ${flags})
  set_property(GLOBAL PROPERTY GLIMRA_STRATEGY_PIPE_${name} TRUE)
  # The scoreboard shows the hash of the file the strategy runs, not of this wrapper.
  if(runs)
    set_property(GLOBAL APPEND PROPERTY GLIMRA_PIPE_STRATEGY_FILES "${name}\t${runs}")
  endif()
  target_link_libraries(glimra_strategy_${name} PUBLIC glimra_pipe_kit)
endfunction()

# glimra_strategy_folder(FOLDER)
#
# Registers the strategies of a folder outside the tree (GLIMRA_STRATEGY_DIRS): its C++
# strategy sources as glimra_strategies_in does (with the shipped strategies' kit and the
# engine to link with), and the protocol strategies listed in FOLDER/pipe-strategies.txt,
# one a line:
#
#   NAME [EXACT_NARROWING] [NO_CONTRACT] : COMMAND [ARGS...]
#
# as glimra_pipe_strategy(NAME ...) would, with words split at spaces and a word naming a
# file of FOLDER made its absolute path. Empty lines and lines starting with '#' are
# skipped. Each gets the contract suite and its line in strategy-programs.txt.
function(glimra_strategy_folder folder)
  get_filename_component(folder "${folder}" ABSOLUTE)
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "GLIMRA_STRATEGY_DIRS: '${folder}' is no folder")
  endif()
  glimra_strategies_in(${folder} LINK glimra_strategy_kit glimra_engine)
  set(list "${folder}/pipe-strategies.txt")
  if(NOT EXISTS "${list}")
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
  file(STRINGS "${list}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^ *([A-Za-z0-9][A-Za-z0-9_.+-]*)(( +(EXACT_NARROWING|NO_CONTRACT))*) *: *(.+)$")
      message(FATAL_ERROR "${list}: the line '${line}' should read "
                          "'NAME [EXACT_NARROWING] [NO_CONTRACT] : COMMAND [ARGS...]'")
    endif()
    set(name "${CMAKE_MATCH_1}")
    separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_2}")
    separate_arguments(given UNIX_COMMAND "${CMAKE_MATCH_5}")
    set(command "")
    foreach(word IN LISTS given)
      if(NOT IS_ABSOLUTE "${word}" AND EXISTS "${folder}/${word}" AND NOT IS_DIRECTORY "${folder}/${word}")
        set(word "${folder}/${word}")
      endif()
      list(APPEND command "${word}")
    endforeach()
    glimra_pipe_strategy(${name} ${flags} ${command})
  endforeach()
endfunction()
