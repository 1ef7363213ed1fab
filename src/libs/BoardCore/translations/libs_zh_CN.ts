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
        <source>Canvas Attribute</source>
        <translation>属性</translation>
    </message>
</context>
</TS>
