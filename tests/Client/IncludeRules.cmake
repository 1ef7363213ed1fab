# The include rules of the Client's folders, checked over the sources (and the promoted widgets of
# the forms):
#   cmake -DCLIENT_DIR=<src/Client> -P IncludeRules.cmake
# - only the shell includes Shell/MainWindow.h: pages and common code reach the main window
#   through Common/ShellHost.h;
# - Common and Widgets, below every page, include no page, no preview and no shell header;
# - Preview, shared by the pages, includes no page and no shell header;
# - the wall editor (Programming) includes nothing of the matrix page, which reuses its panels.
# A header of another folder is included by its folder ("Common/Toast.h"); a bare name is one of
# the includer's own folder or of a library.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${CLIENT_DIR}")
    message(FATAL_ERROR "CLIENT_DIR (the Client's source folder) is not set")
endif()

set(pages Configuration Decoder Device Edid Matrix Peripherals Programming Settings)
# Folder of the includer -> folders it must not include.
set(forbidden_Common ${pages} Preview Shell)
set(forbidden_Widgets ${pages} Preview Shell Common)
set(forbidden_Preview ${pages} Shell)
set(forbidden_Programming Matrix)

file(GLOB_RECURSE sources RELATIVE ${CLIENT_DIR} ${CLIENT_DIR}/*.h ${CLIENT_DIR}/*.cpp ${CLIENT_DIR}/*.ui)
# The folder of every Client header, by name.
foreach(source ${sources})
    if(source MATCHES "\\.h$")
        get_filename_component(name ${source} NAME)
        if(source MATCHES "/")
            string(REGEX REPLACE "/.*" "" folder "${source}")
            set(folder_of_${name} ${folder})
        endif()
    endif()
endforeach()
set(faults)
foreach(source ${sources})
    get_filename_component(dir ${source} DIRECTORY)
    string(REGEX REPLACE "/.*" "" folder "${source}")
    if(folder STREQUAL source)
        set(folder "")
    endif()
    file(STRINGS ${CLIENT_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"|<header>")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(spelled ${CMAKE_MATCH_1})
        elseif(line MATCHES "<header>([^<]+)</header>")
            set(spelled ${CMAKE_MATCH_1})
        else()
            continue()
        endif()
        # The folder the include reaches: a path beside the includer stays in its folder.
        get_filename_component(name ${spelled} NAME)
        if(EXISTS ${CLIENT_DIR}/${dir}/${spelled})
            set(target "${folder}")
        elseif(spelled MATCHES "/")
            string(REGEX REPLACE "/.*" "" target "${spelled}")
        elseif(DEFINED folder_of_${name})
            # A bare name of another folder's header (it only compiles with that folder on the path).
            set(target ${folder_of_${name}})
            list(APPEND faults "${source}: includes ${spelled} of ${target}/ by its bare name (write \"${target}/${name}\")")
        else()
            set(target "${folder}")
        endif()
        if(name STREQUAL "MainWindow.h" AND NOT folder STREQUAL "Shell")
            list(APPEND faults "${source}: includes ${spelled} (reach the main window through Common/ShellHost.h)")
        endif()
        if(folder AND DEFINED forbidden_${folder} AND target IN_LIST forbidden_${folder})
            list(APPEND faults "${source}: includes ${spelled} (${folder}/ does not include ${target}/)")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Client include rules broken:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Client include rules hold in ${count} files")
