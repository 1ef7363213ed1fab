<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>基本属性</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X坐标：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y坐标：</translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z坐标：</translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>宽：</translation>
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
        <translation>宽：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X缩放：</translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y缩放：</translation>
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
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Window Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>无信号</translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>无效源</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>窗口标志：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>窗口图层：</translation>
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
        <translation>置顶</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>置底</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <translation>圆角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示轮廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>轮廓宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>轮廓颜色：</translation>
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
        <translation>圆角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示轮廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>轮廓宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>轮廓颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>图片路径：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>打开图片文件</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>图片文件（*.bmp *.png *.jpg）</translation>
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
        <translation>轮廓宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>轮廓颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasTextItem</name>
    <message>
        <source>Font Size: </source>
        <translation>字体大小：</translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>画笔大小：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文字颜色：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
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
        <translation>圆角：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示轮廓：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>轮廓宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>轮廓颜色：</translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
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
        <translation>画布</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>搜索节点：</translation>
    </message>
</context>
<context>
    <name>UICustomColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
</context>
<context>
    <name>UICustomColorWidget</name>
    <message>
        <source>AddToCustom</source>
        <translation>添加到自定义颜色</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cannel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Custom Color</source>
        <translation>自定义颜色</translation>
    </message>
</context>
<context>
    <name>ProcLinkManage</name>
    <message>
        <source>自定义</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>大屏</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>场景</translation>
    </message>
</context>
<context>
    <name>NDTextNode</name>
    <message>
        <source>X Postion: </source>
        <translation>X坐标：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y坐标：</translation>
    </message>
    <message>
        <source>Text Content: </source>
        <translation>文本内容：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文本颜色：</translation>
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
        <translation>手动</translation>
    </message>
    <message>
        <source>Automatic PC</source>
        <translation>自动 PC</translation>
    </message>
    <message>
        <source>Automatic HDTV</source>
        <translation>自动 HDTV</translation>
    </message>
    <message>
        <source>Automatic CRT</source>
        <translation>自动 CRT</translation>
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
        <translation>精确</translation>
    </message>
    <message>
        <source>Exact reduced</source>
        <translation>精确（缩减消隐）</translation>
    </message>
    <message>
        <source>Exact CRT</source>
        <translation>精确 CRT</translation>
    </message>
    <message>
        <source>CVT standard</source>
        <translation>CVT 标准</translation>
    </message>
    <message>
        <source>CVT-RB standard</source>
        <translation>CVT-RB 标准</translation>
    </message>
    <message>
        <source>CVT-RB2 standard</source>
        <translation>CVT-RB2 标准</translation>
    </message>
    <message>
        <source>GTF standard</source>
        <translation>GTF 标准</translation>
    </message>
    <message>
        <source>Vertical total calculator</source>
        <translation>垂直总行数计算</translation>
    </message>
</context>
</TS>
