<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK">
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>基本屬性</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X座標：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y座標：</translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z座標：</translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>寬：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
</context>
<context>
    <name>UICanvasScene</name>
    <message>
        <source>Width: </source>
        <translation>寬：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X縮放：</translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y縮放：</translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>圓角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示輪廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>輪廓寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>輪廓顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasEllipseItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>圓角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示輪廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>輪廓寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>輪廓顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>圖片路徑：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>打開圖片文件</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>圖片文件（*.bmp *.png *.jpg）</translation>
    </message>
</context>
<context>
    <name>UICanvasPathItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>輪廓寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>輪廓顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasTextItem</name>
    <message>
        <source>Font Size: </source>
        <translation>字體大小：</translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>畫筆大小：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文字顏色：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Text: </source>
        <translation>文字：</translation>
    </message>
</context>
<context>
    <name>UICanvasTileItemBase</name>
    <message>
        <source>Is Rounded: </source>
        <translation>圓角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示輪廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>輪廓寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>輪廓顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasWindowItem</name>
    <message>
        <source>Window Attribute</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>無信號</translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>無效源</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>窗口標誌：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>窗口圖層：</translation>
    </message>
    <message>
        <source>Pos:</source>
        <translation>窗口位置：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>窗口大小：</translation>
    </message>
    <message>
        <source>MoveTop</source>
        <translation>置頂</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>置底</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>鎖定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
</context>
<context>
    <name>UINodeTreeViewModel</name>
    <message>
        <source>CanvasNode</source>
        <translation>畫布</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>搜尋節點：</translation>
    </message>
</context>
<context>
    <name>UICustomColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>選擇顏色</translation>
    </message>
</context>
<context>
    <name>UICustomColorWidget</name>
    <message>
        <source>AddToCustom</source>
        <translation>添加到自訂顏色</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cannel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Custom Color</source>
        <translation>自訂顏色</translation>
    </message>
</context>
<context>
    <name>ProcLinkManage</name>
    <message>
        <source>自定义</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>大屏</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>場景</translation>
    </message>
</context>
<context>
    <name>NDTextNode</name>
    <message>
        <source>X Postion: </source>
        <translation>X座標：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y座標：</translation>
    </message>
    <message>
        <source>Text Content: </source>
        <translation>文本內容：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文本顏色：</translation>
    </message>
</context>
<context>
    <name>DetailedResolutionClass</name>
    <message>
        <source>lines</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Automatic PC</source>
        <translation>自動 PC</translation>
    </message>
    <message>
        <source>Automatic HDTV</source>
        <translation>自動 HDTV</translation>
    </message>
    <message>
        <source>Automatic CRT</source>
        <translation>自動 CRT</translation>
    </message>
    <message>
        <source>Native PC</source>
        <translation>原生 PC</translation>
    </message>
    <message>
        <source>Native HDTV</source>
        <translation>原生 HDTV</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>精確</translation>
    </message>
    <message>
        <source>Exact reduced</source>
        <translation>精確（縮減消隱）</translation>
    </message>
    <message>
        <source>Exact CRT</source>
        <translation>精確 CRT</translation>
    </message>
    <message>
        <source>CVT standard</source>
        <translation>CVT 標準</translation>
    </message>
    <message>
        <source>CVT-RB standard</source>
        <translation>CVT-RB 標準</translation>
    </message>
    <message>
        <source>CVT-RB2 standard</source>
        <translation>CVT-RB2 標準</translation>
    </message>
    <message>
        <source>GTF standard</source>
        <translation>GTF 標準</translation>
    </message>
    <message>
        <source>Vertical total calculator</source>
        <translation>垂直總行數計算</translation>
    </message>
</context>
</TS>
