<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK">
    <context>
        <name>ChartsMode</name>
        <message>
            <source>Charts</source>
            <translation>圖表</translation>
        </message>
    </context>
    <context>
        <name>MenuMode</name>
        <message>
            <source>Tools</source>
            <translation>工具</translation>
        </message>
    </context>
    <context>
        <name>VersionDialog</name>
        <message>
            <source>Node</source>
            <translation>節點</translation>
        </message>
        <message>
            <source>Software Version</source>
            <translation>軟體版本</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>版本</translation>
        </message>
    </context>
</TS>
