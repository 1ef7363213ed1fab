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
        <source>Canvas Attribute</source>
        <translation>Attribute</translation>
    </message>
</context>
<context>
    <name>UICanvasWindowItem</name>
    <message>
        <source>Window Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>MoveTop</source>
        <translation>Move to Top</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>Move to Bottom</translation>
    </message>
</context>
</TS>
