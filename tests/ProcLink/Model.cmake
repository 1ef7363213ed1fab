# Suites of the cached device model against the simulated chassis.
set(MODEL_TESTS ${CMAKE_CURRENT_LIST_DIR})

tessellon_test(tst_ReportParser
    SOURCES ${MODEL_TESTS}/tst_ReportParser.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkInitData
    SOURCES ${MODEL_TESTS}/tst_ProcLinkInitData.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkModelQueries
    SOURCES ${MODEL_TESTS}/tst_ProcLinkModelQueries.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkReportLines
    SOURCES ${MODEL_TESTS}/tst_ProcLinkReportLines.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkWindows
    SOURCES ${MODEL_TESTS}/tst_ProcLinkWindows.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkScenes
    SOURCES ${MODEL_TESTS}/tst_ProcLinkScenes.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkMatrix
    SOURCES ${MODEL_TESTS}/tst_ProcLinkMatrix.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkCaptions
    SOURCES ${MODEL_TESTS}/tst_ProcLinkCaptions.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkGroups
    SOURCES ${MODEL_TESTS}/tst_ProcLinkGroups.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkPorts
    SOURCES ${MODEL_TESTS}/tst_ProcLinkPorts.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)

tessellon_test(tst_ProcLinkDeviceSettings
    SOURCES ${MODEL_TESTS}/tst_ProcLinkDeviceSettings.cpp ${MODEL_TESTS}/ModelFixture.h ${MODEL_TESTS}/LinkFixture.h
    LINKS ProcLink FakeProcessor)
