# Suites of the scheme store and the item outline.
foreach(suite tst_CanvasSchemeManager tst_SchemeStoreDamaged tst_UINodeTree)
    tessellon_test(${suite}
        SOURCES ${suite}.cpp
        LINKS Tessellon::BoardCore Tessellon::PropModel Tessellon::FieldKit Qt5::Widgets Qt5::Sql
    )
    target_include_directories(${suite} PRIVATE
        ${CMAKE_SOURCE_DIR}/src/libs/BoardCore/Scheme
        ${CMAKE_SOURCE_DIR}/src/libs/BoardCore/UINodeTree)
endforeach()

# Save and open times of the scheme store; built only when named.
add_executable(bench_SchemeStore EXCLUDE_FROM_ALL SchemeStoreBench.cpp)
target_link_libraries(bench_SchemeStore PRIVATE Tessellon::BoardCore Tessellon::PropModel Qt5::Widgets)
target_include_directories(bench_SchemeStore PRIVATE ${CMAKE_SOURCE_DIR}/src/libs/BoardCore/Scheme)
set_target_properties(bench_SchemeStore PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
