# Sources of the cached device model: queries, report parser and login-time fetch.
set(PROCLINK_MODEL_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ModelJson.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageCaptions.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageCards.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageDevice.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageGroups.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageInit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageMatrix.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManagePorts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageScenes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcLinkManageWindows.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReportParser.cpp
)
