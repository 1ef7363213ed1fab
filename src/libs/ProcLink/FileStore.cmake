# Sources of the device file store and the list managers kept in it.
set(PROCLINK_FILESTORE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DeviceFileStore.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DeviceFileStore.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FileStore.qrc
    ${CMAKE_CURRENT_SOURCE_DIR}/InputGroupManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/InputGroupManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/RecordStream.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RecordStream.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ResolutionManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ResolutionManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/UploadManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UploadManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/UserManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UserManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/VirtualScreenManager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/VirtualScreenManager.h
)
