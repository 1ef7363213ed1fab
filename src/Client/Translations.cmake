# The Client's own catalogues, ":/qm/app_<lang>".
tessellon_translations(ClientLib app
    ${CMAKE_CURRENT_SOURCE_DIR}/translations/app_zh_CN.ts
    ${CMAKE_CURRENT_SOURCE_DIR}/translations/app_zh_HK.ts
    ${CMAKE_CURRENT_SOURCE_DIR}/translations/app_en_US.ts
)
