# Makes the opening books of the shipped dictionary afresh and compares them with the ones
# checked in beside it. A change to the search or its knobs that moves a book fails here
# until the books are made again: build/make_books dictionary.txt . (with -DTIERS=ON, the
# book of the dictionary with its tiers, one weighted session over every tier's words, as
# build/make_books --tiers dictionary.txt . makes it).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(TIERS)
  set(tiers --tiers)
  set(books book-assist-tiers.txt)
else()
  set(tiers)
  set(books book-assist.txt book-assist-hard.txt book-solver.txt)
endif()
execute_process(COMMAND ${MAKE_BOOKS} ${tiers} ${SOURCE_DIR}/dictionary.txt ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_books ${tiers} failed: ${status}")
endif()
foreach(book ${books})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${book} ${SOURCE_DIR}/${book}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${book} differs from what make_books ${tiers} makes now (${WORK_DIR}/${book})")
  endif()
endforeach()
