<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>Base Attribute</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X Postion: </translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y Postion: </translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z Postion: </translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>Width: </translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>Height: </translation>
    </message>
</context>
<context>
    <name>UICanvasScene</name>
    <message>
        <source>Width: </source>
        <translation>Width: </translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>Height: </translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X Zoom: </translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y Zoom: </translation>
    </message>
</context>
<context>
    <name>UICanvasWindowItem</name>
    <message>
        <source>Window Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>[No Signal]</translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>[InValid Signal]</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>Layer:</translation>
    </message>
    <message>
        <source>Pos:</source>
        <translation>Pos:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>MoveTop</source>
        <translation>Move to Top</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>Move to Bottom</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>UICanvasEllipseItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>Image Attribute</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>Image Path: </translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>Image Files (*.bmp *.png *.jpg)</translation>
    </message>
</context>
<context>
    <name>UICanvasPathItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasTextItem</name>
    <message>
        <source>Font Size: </source>
        <translation>Font Size: </translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>Pen Size: </translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>Text Color: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Text: </source>
        <translation>Text: </translation>
    </message>
</context>
<context>
    <name>UICanvasTileItemBase</name>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>UINodeTreeViewModel</name>
    <message>
        <source>CanvasNode</source>
        <translation>CanvasNode</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>Search Node:</translation>
    </message>
</context>
<context>
    <name>UICustomColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
</context>
<context>
    <name>UICustomColorWidget</name>
    <message>
        <source>AddToCustom</source>
        <translation>AddToCustom</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cannel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Custom Color</source>
        <translation>Custom Color</translation>
    </message>
</context>
<context>
    <name>ProcLinkManage</name>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
</context>
<context>
    <name>NDTextNode</name>
    <message>
        <source>X Postion: </source>
        <translation>X Postion: </translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y Postion: </translation>
    </message>
    <message>
        <source>Text Content: </source>
        <translation>Text Content: </translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>Text Color: </translation>
    </message>
</context>
<context>
    <name>DetailedResolutionClass</name>
    <message>
        <source>lines</source>
        <translation>lines</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic PC</source>
        <translation>Automatic PC</translation>
    </message>
    <message>
        <source>Automatic HDTV</source>
        <translation>Automatic HDTV</translation>
    </message>
    <message>
        <source>Automatic CRT</source>
        <translation>Automatic CRT</translation>
    </message>
    <message>
        <source>Native PC</source>
        <translation>Native PC</translation>
    </message>
    <message>
        <source>Native HDTV</source>
        <translation>Native HDTV</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>Exact reduced</source>
        <translation>Exact reduced</translation>
    </message>
    <message>
        <source>Exact CRT</source>
        <translation>Exact CRT</translation>
    </message>
    <message>
        <source>CVT standard</source>
        <translation>CVT standard</translation>
    </message>
    <message>
        <source>CVT-RB standard</source>
        <translation>CVT-RB standard</translation>
    </message>
    <message>
        <source>CVT-RB2 standard</source>
        <translation>CVT-RB2 standard</translation>
    </message>
    <message>
        <source>GTF standard</source>
        <translation>GTF standard</translation>
    </message>
    <message>
        <source>Vertical total calculator</source>
        <translation>Vertical total calculator</translation>
    </message>
</context>
</TS>
