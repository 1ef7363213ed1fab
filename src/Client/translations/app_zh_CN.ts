<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>SkinDialog</name>
        <message>
            <source>Change Skin Center</source>
            <translation>皮肤设置</translation>
        </message>
    </context>
    <context>
        <name>VersionDialog</name>
        <message>
            <source>Node</source>
            <translation>节点</translation>
        </message>
        <message>
            <source>Software Version</source>
            <translation>软件版本</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>版本</translation>
        </message>
    </context>
</TS>
