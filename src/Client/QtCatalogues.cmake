# Qt's own Chinese catalogues from the system's Qt translations, embedded as ":/qm/qt_<lang>" and
# ":/qm/qt_widgets_<lang>" (Qt 5 keeps the widget texts in qtbase). English needs none.
# Resources of the static ClientLib: the program calls Q_INIT_RESOURCE(ClientLib_qt_qm).
set(qt_translations_dir /usr/share/qt5/translations)
set(qt_catalogues_qrc ${CMAKE_CURRENT_BINARY_DIR}/ClientLib_qt_qm.qrc)
set(qt_catalogues_body "<RCC>\n  <qresource prefix=\"/qm\">\n")
foreach(pair "zh_CN:zh_CN" "zh_HK:zh_TW")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 lang)
    list(GET pair 1 source)
    set(qm ${qt_translations_dir}/qtbase_${source}.qm)
    if(NOT EXISTS ${qm})
        message(WARNING "Qt catalogue ${qm} is missing; Qt's dialogs stay in English for ${lang}")
        continue()
    endif()
    string(APPEND qt_catalogues_body "    <file alias=\"qt_${lang}.qm\">${qm}</file>\n")
    string(APPEND qt_catalogues_body "    <file alias=\"qt_widgets_${lang}.qm\">${qm}</file>\n")
endforeach()
string(APPEND qt_catalogues_body "  </qresource>\n</RCC>\n")
file(GENERATE OUTPUT ${qt_catalogues_qrc} CONTENT "${qt_catalogues_body}")
set(qt_catalogues_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_ClientLib_qt_qm.cpp)
add_custom_command(OUTPUT ${qt_catalogues_cpp}
    COMMAND Qt5::rcc --name ClientLib_qt_qm -o ${qt_catalogues_cpp} ${qt_catalogues_qrc}
    DEPENDS ${qt_catalogues_qrc} VERBATIM)
set_source_files_properties(${qt_catalogues_cpp} PROPERTIES SKIP_AUTOGEN ON)
target_sources(ClientLib PRIVATE ${qt_catalogues_cpp})
