# Refreshes translation catalogues from their sources:
#   cmake -DLUPDATE=<lupdate> -DSOURCES=<folder>|... -DCATALOGUES=<ts file>|... -P UpdateTranslations.cmake
# One lupdate over all the folders writes every catalogue: new texts come in unfinished at the end
# of their context (new contexts at the end of the file), texts the sources no longer have leave,
# finished translations stay as they are. The order of the contexts is kept (no sorting), and so is
# a file's indentation: lupdate writes its elements at the left margin, and a catalogue whose
# contexts are indented gets the same indentation back, so that a refresh changes only the lines
# whose texts changed.
foreach(var LUPDATE SOURCES CATALOGUES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "UpdateTranslations.cmake needs -D${var}=...")
    endif()
endforeach()
string(REPLACE "|" ";" sources "${SOURCES}")
string(REPLACE "|" ";" catalogues "${CATALOGUES}")

set(indents)
foreach(ts ${catalogues})
    set(indent "")
    if(EXISTS ${ts})
        file(READ ${ts} text)
        if(text MATCHES "\n( +)<context>")
            set(indent "${CMAKE_MATCH_1}")
        endif()
    endif()
    list(APPEND indents "i${indent}")
endforeach()

execute_process(COMMAND ${LUPDATE} -silent -no-sort -no-obsolete -locations none -recursive ${sources} -ts ${catalogues}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "lupdate failed (${failed})")
endif()

set(tags "context|name|message|source|translation|comment|extracomment|translatorcomment|numerusform|location|oldsource|oldcomment|userdata")
foreach(ts ${catalogues})
    list(POP_FRONT indents entry)
    string(SUBSTRING "${entry}" 1 -1 indent)
    if(indent STREQUAL "")
        continue()
    endif()
    file(READ ${ts} text)
    # Continuation lines of a text never start with "<": lupdate writes it as "&lt;".
    string(REGEX REPLACE "\n( *)<(/?(${tags}))" "\n${indent}\\1<\\2" text "${text}")
    file(WRITE ${ts} "${text}")
endforeach()
