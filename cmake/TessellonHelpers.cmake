# tessellon_library(<Name> SOURCES ... [LINKS ...])
# A shared library with its own export header (<name>_export.h, macro <NAME>_EXPORT)
# and an ALIAS target Tessellon::<Name>.
function(tessellon_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    add_library(Tessellon::${name} ALIAS ${name})
    string(TOLOWER ${name} lower)
    generate_export_header(${name} BASE_NAME ${name} EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(ARG_LINKS)
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    endif()
endfunction()

# tessellon_protobuf(<target> <proto files...>)
# Generates lite-runtime message classes with protoc at build time into the target's build folder.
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
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/proto)
    target_link_libraries(${target} PUBLIC protobuf::libprotobuf-lite)
    # Generated code is not ours to warn about.
    set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS "-w" SKIP_AUTOGEN ON)
endfunction()

# tessellon_test(<name> SOURCES ... [LINKS ...] [LABELS ...] [TIMEOUT s] [XVFB])
# A QtTest executable registered with ctest. Runs offscreen unless XVFB asks for a real X server.
function(tessellon_test name)
    cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test TestSupport ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
        set(platform "QT_QPA_PLATFORM=xcb")
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform "QT_QPA_PLATFORM=offscreen")
    endif()
    set(timeout 120)
    if(ARG_TIMEOUT)
        set(timeout ${ARG_TIMEOUT})
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        LABELS "${ARG_LABELS}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/work/${name}
        ENVIRONMENT "${platform};ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TESSELLON_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots;TESSELLON_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TESSELLON_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/work/${name}/config")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/work/${name})
endfunction()

# tessellon_translations(<target> <prefix> <ts files...>)
# Compiles each "<prefix>_<lang>.ts" with lrelease and embeds it in <target> as the resource
# ":/qm/<prefix>_<lang>". Resources of a static library need Q_INIT_RESOURCE(<target>_<prefix>_qm)
# in the program that links it. `cmake --build <dir> --target update_translations` refreshes the
# .ts files from the sources with lupdate.
function(tessellon_translations target prefix)
    set(qm_files)
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_${prefix}_qm.qrc)
    set(qrc_body "<RCC>\n  <qresource prefix=\"/qm\">\n")
    foreach(ts ${ARGN})
        get_filename_component(abs ${ts} ABSOLUTE)
        get_filename_component(stem ${abs} NAME_WE)
        set(qm ${CMAKE_CURRENT_BINARY_DIR}/qm/${stem}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/qm
            COMMAND Qt5::lrelease -silent ${abs} -qm ${qm}
            DEPENDS ${abs} VERBATIM)
        list(APPEND qm_files ${qm})
        string(APPEND qrc_body "    <file alias=\"${stem}.qm\">qm/${stem}.qm</file>\n")
    endforeach()
    string(APPEND qrc_body "  </qresource>\n</RCC>\n")
    file(GENERATE OUTPUT ${qrc} CONTENT "${qrc_body}")
    set(rcc_out ${CMAKE_CURRENT_BINARY_DIR}/qrc_${target}_${prefix}_qm.cpp)
    add_custom_command(OUTPUT ${rcc_out}
        COMMAND Qt5::rcc --name ${target}_${prefix}_qm -o ${rcc_out} ${qrc}
        DEPENDS ${qm_files} ${qrc} VERBATIM)
    set_source_files_properties(${rcc_out} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${rcc_out})

    if(NOT TARGET update_translations)
        add_custom_target(update_translations)
    endif()
    get_target_property(sources ${target} SOURCE_DIR)
    add_custom_target(update_translations_${target}_${prefix}
        COMMAND Qt5::lupdate -silent -locations none -recursive ${sources} -ts ${ARGN}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} VERBATIM)
    add_dependencies(update_translations update_translations_${target}_${prefix})
endfunction()
