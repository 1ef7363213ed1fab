# Suites of the board link.
set(BOARD_LINK_TESTS ${CMAKE_CURRENT_LIST_DIR})
set(BOARD_LINK_SCHEMA ${CMAKE_CURRENT_LIST_DIR}/../../src/libs/ProcLink/Protobuf)

# The message schema on its own: encodings byte for byte.
tessellon_test(tst_BoardLinkMessages SOURCES ${BOARD_LINK_TESTS}/tst_BoardLinkMessages.cpp)
tessellon_protobuf(tst_BoardLinkMessages
    ${BOARD_LINK_SCHEMA}/ProtoLogin.proto
    ${BOARD_LINK_SCHEMA}/ProtoImageManger.proto
)

# The link against the fake media board; the board answers at once.
tessellon_test(tst_HisiCommunication
    SOURCES ${BOARD_LINK_TESTS}/tst_HisiCommunication.cpp ${BOARD_LINK_TESTS}/BoardLinkTestSupport.h
    LINKS ProcLink FakeMediaBoard Qt5::Gui)
