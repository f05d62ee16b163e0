# Makes the book of the shipped dictionary with its tiers (one weighted session over every
# tier's words) afresh and compares them with the ones checked in beside it. A change to the
# search, its knobs or the tiers' chances that moves them fails here until they are made
# again: build/make_books --tiers dictionary.txt .
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_BOOKS} --tiers ${SOURCE_DIR}/dictionary.txt ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_books --tiers failed: ${status}")
endif()
foreach(book book-assist-tiers.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${book} ${SOURCE_DIR}/${book}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${book} differs from what make_books --tiers makes now (${WORK_DIR}/${book})")
  endif()
endforeach()
