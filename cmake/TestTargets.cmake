# What a test needs built, for scripts/test.sh -R/-L, which builds only that
# (cmake/selectTestTargets.cmake reads the file written here).
#
# <build>/test-targets.txt has one line a path a test's command may name: the target that
# makes it, a tab, the path. The paths are every executable's file, a folder that a target
# other than an executable fills (its GLIMRA_TEST_PATHS property: the WebAssembly
# module's), and the build folder itself, for a test that takes the whole build (the
# install test): its target is "all".

include_guard(GLOBAL)

function(_glimra_targets_of directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    _glimra_targets_of(${folder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_glimra_write_test_targets)
  _glimra_targets_of(${PROJECT_SOURCE_DIR} targets)
  set(lines "all\t${PROJECT_BINARY_DIR}\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      string(APPEND lines "${target}\t$<TARGET_FILE:${target}>\n")
    endif()
    get_property(paths TARGET ${target} PROPERTY GLIMRA_TEST_PATHS)
    foreach(path IN LISTS paths)
      string(APPEND lines "${target}\t${path}\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-targets.txt CONTENT "${lines}")
endfunction()

# Run at the end of the top folder, after the contract suites are made.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _glimra_write_test_targets)
