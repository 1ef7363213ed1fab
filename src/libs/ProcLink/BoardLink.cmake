# Sources of the board link to the media board; its schema is in Protobuf/.
set(PROCLINK_BOARD_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/HisiCommunication.cpp
)

# The library target is created after this file is read; its schema is added once this
# folder is done.
cmake_language(DEFER CALL tessellon_protobuf ProcLink
    ${CMAKE_CURRENT_SOURCE_DIR}/Protobuf/ProtoLogin.proto
    ${CMAKE_CURRENT_SOURCE_DIR}/Protobuf/ProtoImageManger.proto
)
