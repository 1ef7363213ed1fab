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
