# The warnings every source of the project is built with. GLIMRA_WERROR turns them into
# errors (CI builds with it on).

include_guard(GLOBAL)

option(GLIMRA_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(
  -Wall
  -Wextra
  -Wpedantic
  -Wnon-virtual-dtor
  -Woverloaded-virtual
  -Wcast-qual
  -Wformat=2
  -Wimplicit-fallthrough
  -Wmissing-declarations)
if(GLIMRA_WERROR)
  add_compile_options(-Werror)
endif()
