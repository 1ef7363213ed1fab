<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>CustomColorDialog</name>
        <message>
            <source>Select Color</source>
            <translation>Select Color</translation>
        </message>
    </context>
    <context>
        <name>CustomFontDialog</name>
        <message>
            <source>Select Font</source>
            <translation>Select Font</translation>
        </message>
    </context>
    <context>
        <name>InputDialog</name>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>InputWidget</name>
        <message>
            <source>输入内容不能为空！</source>
            <translation>The input content cannot be blank!</translation>
        </message>
    </context>
    <context>
        <name>MessageBoxDialog</name>
        <message>
            <source>Success</source>
            <translation>Success</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Critical</source>
            <translation>Critical</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>ScreenSwitchWidget</name>
        <message>
            <source>上一页</source>
            <translation>Previous</translation>
        </message>
        <message>
            <source>下一页</source>
            <translation>Next</translation>
        </message>
    </context>
</TS>
