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
        <source>Canvas Attribute</source>
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>属性</translation>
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
        <translation>属性</translation>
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
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>UICanvasPathItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>属性</translation>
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
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Window Attribute</source>
        <translation>屬性</translation>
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
</TS>
