# Suites of the device file store and the list managers, against the fake's file store.
set(FILE_STORE_TESTS ${CMAKE_CURRENT_LIST_DIR})

set(FILE_STORE_SUPPORT ${FILE_STORE_TESTS}/FileStoreFixture.h ${FILE_STORE_TESTS}/LinkFixture.h
    ${FILE_STORE_TESTS}/../support/LogCapture.h)
tessellon_test(tst_UploadManager SOURCES ${FILE_STORE_TESTS}/tst_UploadManager.cpp ${FILE_STORE_SUPPORT}
    LINKS ProcLink FakeProcessor)
tessellon_test(tst_InputGroupManager SOURCES ${FILE_STORE_TESTS}/tst_InputGroupManager.cpp ${FILE_STORE_SUPPORT}
    LINKS ProcLink FakeProcessor)
tessellon_test(tst_ResolutionManager SOURCES ${FILE_STORE_TESTS}/tst_ResolutionManager.cpp ${FILE_STORE_SUPPORT}
    LINKS ProcLink FakeProcessor)
tessellon_test(tst_UserManager SOURCES ${FILE_STORE_TESTS}/tst_UserManager.cpp ${FILE_STORE_SUPPORT}
    LINKS ProcLink FakeProcessor)
tessellon_test(tst_VirtualScreenManager SOURCES ${FILE_STORE_TESTS}/tst_VirtualScreenManager.cpp ${FILE_STORE_SUPPORT}
    LINKS ProcLink FakeProcessor)

# Upload of a 100 KB file: round trips and time (run by hand, not by ctest).
add_executable(bench_FileStoreUpload EXCLUDE_FROM_ALL ${FILE_STORE_TESTS}/bench_FileStoreUpload.cpp)
target_link_libraries(bench_FileStoreUpload PRIVATE ProcLink FakeProcessor)
set_target_properties(bench_FileStoreUpload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
