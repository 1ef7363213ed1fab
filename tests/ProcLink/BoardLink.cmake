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

# Cases that have to sit out a wait: silent board, late or partial replies, heartbeat misses,
# a connection that never completes.
tessellon_test(tst_HisiCommunicationTimeouts
    SOURCES ${BOARD_LINK_TESTS}/tst_HisiCommunicationTimeouts.cpp ${BOARD_LINK_TESTS}/BoardLinkTestSupport.h
    LINKS ProcLink FakeMediaBoard Qt5::Gui
    LABELS slow
    TIMEOUT 240)

# Encodes a 1920x1080 background tile and uploads it to the fake (run by hand, not by ctest).
add_executable(bench_BoardLinkUpload ${BOARD_LINK_TESTS}/bench_BoardLinkUpload.cpp)
target_link_libraries(bench_BoardLinkUpload PRIVATE ProcLink FakeMediaBoard Qt5::Gui)
set_target_properties(bench_BoardLinkUpload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
