# tessellon_library(<Name> SOURCES ... [INTERNAL ...] [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# A shared library with its own export header (<name>_export.h, macro <NAME>_EXPORT) and an ALIAS
# target Tessellon::<Name>. SOURCES are its classes (a .cpp and its .h a line) and resources; their
# headers are the library's interface. INTERNAL are the classes and headers only the library itself
# includes. PUBLIC_LINKS are what the interface headers need, PRIVATE_LINKS what only the sources
# need.
#
# Other targets see only the interface: its headers are linked into the library's one public include
# folder, <build folder>/include. An internal header, or an interface header that includes one,
# does not compile outside the library. The library's own sources find every header in its source
# folders. A suite that tests internal classes asks for them with tessellon_test(... INTERNAL <Name>).
function(tessellon_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;INTERNAL;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES} ${ARG_INTERNAL})
    add_library(Tessellon::${name} ALIAS ${name})
    set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
    string(TOLOWER ${name} lower)
    generate_export_header(${name} BASE_NAME ${name} EXPORT_FILE_NAME ${include_dir}/${lower}_export.h)
    _tessellon_public_headers(${include_dir} ${lower}_export.h ${ARG_SOURCES})

    # Every folder that holds sources, for the library's own includes across its subfolders.
    set(source_dirs ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(file ${ARG_SOURCES} ${ARG_INTERNAL})
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(dir ${abs} DIRECTORY)
        list(APPEND source_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES source_dirs)
    target_include_directories(${name} PRIVATE ${source_dirs})
    target_include_directories(${name} PUBLIC ${include_dir})
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        TESSELLON_INTERNAL_INCLUDE_DIRS "${source_dirs}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    _tessellon_header_check(${name} ${ARG_SOURCES})
endfunction()

# tessellon_interface(<Name> HEADERS ... [LINKS ...])
# A header-only target whose listed headers (and only those) other targets include.
function(tessellon_interface name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
    add_library(${name} INTERFACE)
    set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
    _tessellon_public_headers(${include_dir} "" ${ARG_HEADERS})
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
endfunction()

# With the tests: compiles each interface header of <target> on its own, as another target sees it
# (target <target>_headers), so that one which needs an internal header or a library the target
# does not pass on fails the build.
function(_tessellon_header_check target)
    if(NOT TESSELLON_BUILD_TESTS)
        return()
    endif()
    set(checks)
    foreach(file ${ARGN})
        if(file MATCHES "\\.h$")
            get_filename_component(header ${file} NAME)
            get_filename_component(stem ${file} NAME_WE)
            set(check ${CMAKE_CURRENT_BINARY_DIR}/header_check/${stem}.cpp)
            file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
            list(APPEND checks ${check})
        endif()
    endforeach()
    add_library(${target}_headers OBJECT ${checks})
    target_link_libraries(${target}_headers PRIVATE ${target})
    set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# Links the headers among <files> into <include_dir> by their file names, and removes links left
# there by headers that are no longer listed. <keep> is a generated file of the folder.
function(_tessellon_public_headers include_dir keep)
    file(MAKE_DIRECTORY ${include_dir})
    set(wanted ${keep})
    foreach(file ${ARGN})
        if(NOT file MATCHES "\\.h$")
            continue()
        endif()
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(header ${file} NAME)
        if(header IN_LIST wanted)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: two interface headers are named ${header}")
        endif()
        list(APPEND wanted ${header})
        set(link ${include_dir}/${header})
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} target)
            if(target STREQUAL abs)
                continue()
            endif()
        endif()
        file(CREATE_LINK ${abs} ${link} SYMBOLIC)
    endforeach()
    file(GLOB present RELATIVE ${include_dir} ${include_dir}/*)
    foreach(header ${present})
        if(NOT header IN_LIST wanted)
            file(REMOVE ${include_dir}/${header})
        endif()
    endforeach()
endfunction()

# tessellon_protobuf(<target> <proto files...>)
# Generates lite-runtime message classes with protoc at build time into <build folder>/proto, for
# the target's own sources.
function(tessellon_protobuf target)
    set(generated)
    foreach(proto ${ARGN})
        get_filename_component(abs ${proto} ABSOLUTE)
        get_filename_component(dir ${abs} DIRECTORY)
        get_filename_component(stem ${abs} NAME_WE)
        set(out ${CMAKE_CURRENT_BINARY_DIR}/proto)
        add_custom_command(
            OUTPUT ${out}/${stem}.pb.cc ${out}/${stem}.pb.h
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND protobuf::protoc --cpp_out=${out} -I ${dir} ${abs}
            DEPENDS ${abs} protobuf::protoc
            COMMENT "protoc ${stem}.proto"
            VERBATIM)
        list(APPEND generated ${out}/${stem}.pb.cc ${out}/${stem}.pb.h)
    endforeach()
    target_sources(${target} PRIVATE ${generated})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/proto)
    target_link_libraries(${target} PRIVATE protobuf::libprotobuf-lite)
    # Generated code is not ours to warn about.
    set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS "-w" SKIP_AUTOGEN ON)
endfunction()

# What the sanitizers of a test process (and the programs it starts) do: leaks are reported at
# exit, but for those of tests/lsan.supp (leaks of system libraries, each one explained there).
# Under a real X server the GL driver's allocations are only recognisable with the whole call
# stack, which the slower unwinder gives (TESSELLON_SANITIZER_ENV_X11).
set(TESSELLON_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
set(TESSELLON_SANITIZER_ENV_X11 ${TESSELLON_SANITIZER_ENV})
list(TRANSFORM TESSELLON_SANITIZER_ENV_X11 REPLACE "^ASAN_OPTIONS=detect_leaks=1" "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0")

# Every suite runs through this script, which repeats a run whose only fault is LeakSanitizer's
# tracer crashing at exit (the check did not happen; every case had passed).
set(TESSELLON_RUN_SUITE ${PROJECT_SOURCE_DIR}/tests/support/run-suite.sh)

# tessellon_test(<name> SOURCES ... [LINKS ...] [INTERNAL <libraries>] [LABELS ...] [TIMEOUT s] [XVFB])
# A QtTest executable registered with ctest. Runs offscreen, with the raster canvas, unless XVFB
# asks for a real X server.
# INTERNAL names libraries (of tessellon_library) whose internal headers the suite includes.
function(tessellon_test name)
    cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LINKS;INTERNAL;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test TestSupport ${ARG_LINKS})
    foreach(library ${ARG_INTERNAL})
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},TESSELLON_INTERNAL_INCLUDE_DIRS>)
    endforeach()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" ${TESSELLON_RUN_SUITE} $<TARGET_FILE:${name}>)
        set(platform "QT_QPA_PLATFORM=xcb;${TESSELLON_SANITIZER_ENV_X11}")
    else()
        add_test(NAME ${name} COMMAND ${TESSELLON_RUN_SUITE} $<TARGET_FILE:${name}>)
        # Offscreen gives the canvas's OpenGL viewport no context, and every paint of it warns:
        # these suites draw the canvas on the raster viewport, as headless runs do.
        set(platform "QT_QPA_PLATFORM=offscreen;TESSELLON_CANVAS_RASTER=1;${TESSELLON_SANITIZER_ENV}")
    endif()
    set(timeout 120)
    if(ARG_TIMEOUT)
        set(timeout ${ARG_TIMEOUT})
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        LABELS "${ARG_LABELS}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/work/${name}
        ENVIRONMENT "${platform};TESSELLON_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots;TESSELLON_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TESSELLON_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/work/${name}/config")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/work/${name})
endfunction()

# tessellon_translations(<target> <prefix> <ts files...> [SOURCES <folders...>])
# Compiles each "<prefix>_<lang>.ts" with lrelease and embeds it in <target> as the resource
# ":/qm/<prefix>_<lang>". Resources of a static library need Q_INIT_RESOURCE(<target>_<prefix>_qm)
# in the program that links it. The catalogue holds the texts lupdate finds in SOURCES (default:
# the target's folder). `cmake --build <dir> --target update_translations` refreshes every
# catalogue from its sources (cmake/UpdateTranslations.cmake); the suite tst_Catalogues fails while
# a text of the sources lacks a finished translation in one of the languages.
function(tessellon_translations target prefix)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    set(qm_files)
    set(entries)
    set(catalogues)
    foreach(ts ${ARG_UNPARSED_ARGUMENTS})
        get_filename_component(abs ${ts} ABSOLUTE)
        get_filename_component(stem ${abs} NAME_WE)
        set(qm ${CMAKE_CURRENT_BINARY_DIR}/qm/${stem}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/qm
            COMMAND Qt5::lrelease -silent ${abs} -qm ${qm}
            DEPENDS ${abs} VERBATIM)
        list(APPEND qm_files ${qm})
        list(APPEND catalogues ${abs})
        string(APPEND entries "    <file alias=\"${stem}.qm\">qm/${stem}.qm</file>\n")
    endforeach()
    _tessellon_embed_catalogues(${target} ${prefix} "${entries}" ${qm_files})

    set(sources)
    if(ARG_SOURCES)
        foreach(dir ${ARG_SOURCES})
            get_filename_component(abs ${dir} ABSOLUTE)
            list(APPEND sources ${abs})
        endforeach()
    else()
        get_target_property(sources ${target} SOURCE_DIR)
    endif()
    # Lists travel to the script and to the suite with "|" between their items.
    string(REPLACE ";" "|" source_arg "${sources}")
    string(REPLACE ";" "|" catalogue_arg "${catalogues}")
    if(NOT TARGET update_translations)
        add_custom_target(update_translations)
    endif()
    add_custom_target(update_translations_${target}_${prefix}
        COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt5::lupdate> -DSOURCES=${source_arg}
                -DCATALOGUES=${catalogue_arg} -P ${PROJECT_SOURCE_DIR}/cmake/UpdateTranslations.cmake
        VERBATIM)
    add_dependencies(update_translations update_translations_${target}_${prefix})
    set_property(GLOBAL APPEND PROPERTY TESSELLON_CATALOGUES "${prefix}=${source_arg}=${catalogue_arg}")
endfunction()

# tessellon_qt_catalogues(<target> <prefix> <lang>:<qt lang>...)
# Embeds Qt's own catalogue qtbase_<qt lang>.qm in <target> as the resources ":/qm/<prefix>_<lang>"
# and ":/qm/<prefix>_widgets_<lang>". The catalogues come from the Qt this build uses: the folder
# qmake reports as QT_INSTALL_TRANSLATIONS (the cache value TESSELLON_QT_TRANSLATIONS_DIR). Resources
# of a static library need Q_INIT_RESOURCE(<target>_<prefix>_qm) in the program that links it.
function(tessellon_qt_catalogues target prefix)
    if(NOT TESSELLON_QT_TRANSLATIONS_DIR)
        get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
        execute_process(COMMAND ${qmake} -query QT_INSTALL_TRANSLATIONS
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed OR NOT IS_DIRECTORY "${found}")
            message(FATAL_ERROR "Qt's translations folder not found (${qmake} -query QT_INSTALL_TRANSLATIONS "
                "gave \"${found}\"); set TESSELLON_QT_TRANSLATIONS_DIR to it")
        endif()
        set(TESSELLON_QT_TRANSLATIONS_DIR ${found} CACHE PATH "Qt's own translation catalogues (*.qm)")
    endif()
    set(qm_files)
    set(entries)
    foreach(pair ${ARGN})
        string(REPLACE ":" ";" pair ${pair})
        list(GET pair 0 lang)
        list(GET pair 1 source)
        set(qm ${TESSELLON_QT_TRANSLATIONS_DIR}/qtbase_${source}.qm)
        if(NOT EXISTS ${qm})
            message(WARNING "Qt catalogue ${qm} is missing (Debian package qttranslations5-l10n); "
                "Qt's dialogs stay in English for ${lang}")
            continue()
        endif()
        list(APPEND qm_files ${qm})
        string(APPEND entries "    <file alias=\"${prefix}_${lang}.qm\">${qm}</file>\n")
        string(APPEND entries "    <file alias=\"${prefix}_widgets_${lang}.qm\">${qm}</file>\n")
    endforeach()
    _tessellon_embed_catalogues(${target} ${prefix} "${entries}" ${qm_files})
endfunction()

# Compiles the resource file of <entries> (prefix "/qm", name <target>_<prefix>_qm) into <target>;
# it is rebuilt when one of the catalogues after <entries> changes.
function(_tessellon_embed_catalogues target prefix entries)
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_${prefix}_qm.qrc)
    file(GENERATE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/qm\">\n${entries}  </qresource>\n</RCC>\n")
    set(rcc_out ${CMAKE_CURRENT_BINARY_DIR}/qrc_${target}_${prefix}_qm.cpp)
    add_custom_command(OUTPUT ${rcc_out}
        COMMAND Qt5::rcc --name ${target}_${prefix}_qm -o ${rcc_out} ${qrc}
        DEPENDS ${ARGN} ${qrc} VERBATIM)
    set_source_files_properties(${rcc_out} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${rcc_out})
endfunction()
