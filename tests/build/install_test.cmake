# Installs the build into a fresh prefix and checks the data is there, the languages'
# files among it, then runs every installed strategy program once, from the installed
# share folder, through one game-play assist recommendation:
# it must have read the installed dictionary (all of its words). glimra-assist is run
# from there and from an empty folder, where it must find the installed dictionary.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -P install_test.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable BUILD_DIR WORK_DIR SOURCE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed (${status}):\n${out}")
endif()

set(share ${prefix}/share/glimra)
foreach(file dictionary.txt dictionary-large.txt dictionary-huge.txt dictionary-insane.txt dictionary-COPYRIGHT.txt)
  if(NOT EXISTS ${share}/${file})
    message(FATAL_ERROR "not installed: share/glimra/${file}")
  endif()
endforeach()

# The languages come along: a data file and a list with its notice, as the tree holds them.
foreach(file languages/es.txt languages/es/dictionary.txt languages/es/COPYRIGHT.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/${file} ${share}/${file}
                  RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "not installed as in the tree: share/glimra/${file}")
  endif()
endforeach()

file(STRINGS ${BUILD_DIR}/strategy-programs.txt programs)
if(NOT programs)
  message(FATAL_ERROR "no strategy programs listed in ${BUILD_DIR}/strategy-programs.txt")
endif()
file(GLOB installed RELATIVE ${prefix}/bin ${prefix}/bin/*)
list(SORT installed)
set(expected ${programs} glimra-assist glimra-pipe glimra-pipe-menu)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "bin/ holds '${installed}', expected the strategy programs '${expected}'")
endif()

file(READ ${SOURCE_DIR}/dictionary.txt words)
string(REGEX MATCHALL "[a-z][a-z][a-z][a-z][a-z]" words "${words}")
list(LENGTH words wordCount)
file(WRITE ${WORK_DIR}/answers.txt "n\ny\n*\n*****\n*****\n")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${prefix}/bin/${program} WORKING_DIRECTORY ${share}
                  INPUT_FILE ${WORK_DIR}/answers.txt TIMEOUT 300
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0
     OR NOT out MATCHES "loaded with ${wordCount} actual 5 letter words"
     OR NOT out MATCHES "recommented the word")
    message(FATAL_ERROR "installed ${program} run from share/glimra (${status}):\n${out}\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${prefix}/bin/glimra-assist WORKING_DIRECTORY ${share} INPUT_FILE /dev/null TIMEOUT 60
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "glimra-assist: ${wordCount} words" OR NOT out MATCHES "Recommended: [a-z]+")
  message(FATAL_ERROR "installed glimra-assist run from share/glimra (${status}):\n${out}\n${err}")
endif()
# Run from anywhere else, glimra-assist finds the installed dictionary by itself, and says so.
set(elsewhere ${WORK_DIR}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${prefix}/bin/glimra-assist WORKING_DIRECTORY ${elsewhere} INPUT_FILE /dev/null TIMEOUT 60
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "glimra-assist: ${wordCount} words from ${share}/dictionary.txt." at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR NOT out MATCHES "glimra-assist: ${wordCount} words")
  message(FATAL_ERROR "installed glimra-assist run from an empty folder (${status}):\n${out}\n${err}")
endif()
message(STATUS "installed ${programs} and glimra-assist; each read ${wordCount} words from share/glimra")
file(REMOVE_RECURSE ${WORK_DIR})
