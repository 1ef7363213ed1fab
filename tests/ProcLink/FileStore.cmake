# Suites of the device file store and the list managers, against the fake's file store.
set(FILE_STORE_TESTS ${CMAKE_CURRENT_LIST_DIR})

foreach(suite UploadManager InputGroupManager ResolutionManager UserManager VirtualScreenManager)
    if(EXISTS ${FILE_STORE_TESTS}/tst_${suite}.cpp)
        tessellon_test(tst_${suite}
            SOURCES ${FILE_STORE_TESTS}/tst_${suite}.cpp ${FILE_STORE_TESTS}/FileStoreFixture.h
                ${FILE_STORE_TESTS}/LinkFixture.h ${FILE_STORE_TESTS}/../support/LogCapture.h
            LINKS ProcLink FakeProcessor)
    endif()
endforeach()

# Upload of a 100 KB file: round trips and time (run by hand, not by ctest).
add_executable(bench_FileStoreUpload EXCLUDE_FROM_ALL ${FILE_STORE_TESTS}/bench_FileStoreUpload.cpp)
target_link_libraries(bench_FileStoreUpload PRIVATE ProcLink FakeProcessor)
set_target_properties(bench_FileStoreUpload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
