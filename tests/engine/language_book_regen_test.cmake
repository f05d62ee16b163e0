# Makes the opening books of the languages in LANGUAGES afresh, each from a copy of its
# language file and list, and compares them with the ones checked in beside its list. A
# change to the search, its knobs or a language's reading that moves a book fails here
# until the books are made again: build/make_books --languages languages.
file(REMOVE_RECURSE ${WORK_DIR})
foreach(code ${LANGUAGES})
  file(MAKE_DIRECTORY ${WORK_DIR}/languages/${code})
  file(COPY ${SOURCE_DIR}/languages/${code}.txt DESTINATION ${WORK_DIR}/languages)
  file(COPY ${SOURCE_DIR}/languages/${code}/dictionary.txt DESTINATION ${WORK_DIR}/languages/${code})
endforeach()
execute_process(COMMAND ${MAKE_BOOKS} --languages ${WORK_DIR}/languages ${LANGUAGES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_books failed: ${status}")
endif()
foreach(code ${LANGUAGES})
  foreach(book book-assist.txt book-assist-hard.txt)
    set(made ${WORK_DIR}/languages/${code}/${book})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${SOURCE_DIR}/languages/${code}/${book}
      RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "languages/${code}/${book} differs from what make_books makes now (${made})")
    endif()
  endforeach()
endforeach()
