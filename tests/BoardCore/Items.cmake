# Suites of the canvas items (window, screen tile, virtual screen, caption, drawing items).
foreach(suite tst_CanvasWindowItem tst_CanvasScreenItem tst_CanvasCaptionAndDrawing)
    tessellon_test(${suite}
        SOURCES ${suite}.cpp CanvasTestSupport.h ItemsTestSupport.h
        LINKS Tessellon::BoardCore Tessellon::MediaKit Qt5::Widgets
    )
endforeach()
