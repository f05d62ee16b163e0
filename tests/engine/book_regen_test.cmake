# Makes the opening books of the shipped dictionary afresh and compares them with the ones
# checked in beside it. A change to the search or its knobs that moves a book fails here
# until the books are made again: build/make_books dictionary.txt .
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_BOOKS} ${SOURCE_DIR}/dictionary.txt ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_books failed: ${status}")
endif()
foreach(book book-assist.txt book-assist-hard.txt book-solver.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${book} ${SOURCE_DIR}/${book}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${book} differs from what make_books makes now (${WORK_DIR}/${book})")
  endif()
endforeach()
