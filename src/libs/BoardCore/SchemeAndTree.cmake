# Scheme store and item outline of the canvas library, listed apart from the canvas sources.
set(BOARDCORE_SCHEME_SOURCES
    Scheme/SQLCore.cpp
    Scheme/CanvasSchemeManager.cpp
    Scheme/SchemeManagerModel.cpp
    Scheme/SchemeManagerDelegate.cpp
    Scheme/UISchemeManagerWidget.cpp
    UINodeTree/UINodeItem.cpp
    UINodeTree/UINodeTreeViewModel.cpp
    UINodeTree/UINodeSortFilterProxyModel.cpp
    UINodeTree/UINodeTreeDelegate.cpp
    UINodeTree/UINodeTreeView.cpp
    UINodeTree/UINodeTreeWidget.cpp
)
