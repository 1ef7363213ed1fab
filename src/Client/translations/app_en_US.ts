<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>CommunicateSettingDialog</name>
        <message>
            <source>Communicate Setting</source>
            <translation>Communicate Setting</translation>
        </message>
    </context>
    <context>
        <name>CommunicateSettingWidget</name>
        <message>
            <source>Setting</source>
            <translation>Setting</translation>
        </message>
        <message>
            <source>Port</source>
            <translation>Port</translation>
        </message>
        <message>
            <source>COM</source>
            <translation>COM</translation>
        </message>
        <message>
            <source>Baudrate</source>
            <translation>Baudrate</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Adv</source>
            <translation>Adv</translation>
        </message>
        <message>
            <source>Device Search</source>
            <translation>Device Search</translation>
        </message>
        <message>
            <source>Mask</source>
            <translation>Mask</translation>
        </message>
        <message>
            <source>GateWay</source>
            <translation>GateWay</translation>
        </message>
        <message>
            <source>Modify</source>
            <translation>Modify</translation>
        </message>
        <message>
            <source>IP地址不正确！</source>
            <translation>The IP address is incorrect!</translation>
        </message>
        <message>
            <source>子网掩码不正确！</source>
            <translation>The subnet mask is incorrect!</translation>
        </message>
        <message>
            <source>默认网关不正确！</source>
            <translation>The default gateway is incorrect!</translation>
        </message>
        <message>
            <source>IP地址和默认网关网段不同！</source>
            <translation>The IP address is different from the default gateway network segment!</translation>
        </message>
        <message>
            <source>MAC地址不正确！</source>
            <translation>The MAC address is incorrect!</translation>
        </message>
        <message>
            <source>确定修改设备网络吗？</source>
            <translation>Change the network settings of this device?</translation>
        </message>
        <message>
            <source>修改网络成功！</source>
            <translation>Network modification succeeded!</translation>
        </message>
        <message>
            <source>修改网络失败！</source>
            <translation>Failed to modify the network!</translation>
        </message>
    </context>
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
        <name>LoginDialog</name>
        <message>
            <source>Tessellon</source>
            <translation>Tessellon</translation>
        </message>
        <message>
            <source>User Login</source>
            <translation>User Login</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>记住密码</source>
            <translation>Remember Password</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>Connection…</translation>
        </message>
    </context>
    <context>
        <name>LoginWidget</name>
        <message>
            <source>User name cannot be empty!</source>
            <translation>User name cannot be empty!</translation>
        </message>
        <message>
            <source>Password cannot be empty!</source>
            <translation>Password cannot be empty!</translation>
        </message>
        <message>
            <source>请先设置通讯方式！</source>
            <translation>Please set the communication method first!</translation>
        </message>
        <message>
            <source>打开串口失败！</source>
            <translation>Failed to open the serial port!</translation>
        </message>
        <message>
            <source>IP地址不正确！</source>
            <translation>The IP address is incorrect!</translation>
        </message>
        <message>
            <source>连接处理器 %1 失败：%2。</source>
            <translation>Could not connect to the processor at %1: %2.</translation>
        </message>
        <message>
            <source>连接被拒绝</source>
            <translation>the connection was refused</translation>
        </message>
        <message>
            <source>%1 秒内无应答</source>
            <translation>no answer within %1 s</translation>
        </message>
        <message>
            <source>找不到该地址</source>
            <translation>the address was not found</translation>
        </message>
        <message>
            <source>网络不可达</source>
            <translation>the network is unreachable</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>用户名或密码错误！</source>
            <translation>Wrong username or password!</translation>
        </message>
        <message>
            <source>初始化数据失败！</source>
            <translation>Failed to initialize data!</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Tessellon</source>
            <translation>Tessellon</translation>
        </message>
        <message>
            <source>Switch</source>
            <translation>Switch</translation>
        </message>
        <message>
            <source>Programming</source>
            <translation>Programming</translation>
        </message>
        <message>
            <source>Device</source>
            <translation>Device</translation>
        </message>
        <message>
            <source>Configuration</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <source>Peripherals</source>
            <translation>Peripherals</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>User Management</source>
            <translation>User Management</translation>
        </message>
        <message>
            <source>Resolution Management</source>
            <translation>Resolution Management</translation>
        </message>
        <message>
            <source>Edid Management</source>
            <translation>Edid Management</translation>
        </message>
        <message>
            <source>IPC Management</source>
            <translation>IPC Management</translation>
        </message>
        <message>
            <source>Backup Management</source>
            <translation>Backup Management</translation>
        </message>
        <message>
            <source>NetWork Settings</source>
            <translation>NetWork Settings</translation>
        </message>
        <message>
            <source>Firmware Upgrade</source>
            <translation>Firmware Upgrade</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Other</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>检测到模式变化，软件即将重启！</source>
            <translation>Detected mode change, software will restart soon!</translation>
        </message>
        <message>
            <source>检测到用户权限变化，软件即将重启！</source>
            <translation>Detected a change of user rights, software will restart soon!</translation>
        </message>
        <message>
            <source>与处理器 %1 的连接已断开，请重新登录。</source>
            <translation>The link to the processor at %1 was lost. Please log in again.</translation>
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
    <context>
        <name>StandbyDialog</name>
        <message>
            <source>提示</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>设备已进入待机模式！</source>
            <translation>The device has entered standby mode!</translation>
        </message>
        <message>
            <source>唤醒</source>
            <translation>Wakeup</translation>
        </message>
        <message>
            <source>退出</source>
            <translation>Exit</translation>
        </message>
    </context>
    <context>
        <name>StandbyWidget</name>
        <message>
            <source>设备唤醒失败！</source>
            <translation>Device wake-up failed!</translation>
        </message>
    </context>
    <context>
        <name>DetailedEdidWidget</name>
        <message>
            <source>Timing:</source>
            <translation>Timing:</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>Vertical</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>Active:</source>
            <translation>Active:</translation>
        </message>
        <message>
            <source>Front porch:</source>
            <translation>Front porch:</translation>
        </message>
        <message>
            <source>Sync width:</source>
            <translation>Sync width:</translation>
        </message>
        <message>
            <source>Back porch:</source>
            <translation>Back porch:</translation>
        </message>
        <message>
            <source>Blanking:</source>
            <translation>Blanking:</translation>
        </message>
        <message>
            <source>Total:</source>
            <translation>Total:</translation>
        </message>
        <message>
            <source>Polarity:</source>
            <translation>Polarity:</translation>
        </message>
        <message>
            <source>Refresh rate:</source>
            <translation>Refresh rate:</translation>
        </message>
        <message>
            <source>Horizontal:</source>
            <translation>Horizontal:</translation>
        </message>
        <message>
            <source>Pixel clock:</source>
            <translation>Pixel clock:</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Import</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Upload</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>EDID更新失败！</source>
            <translation>EDID update failed!</translation>
        </message>
        <message>
            <source>EDID更新成功！</source>
            <translation>EDID updated successfully!</translation>
        </message>
    </context>
    <context>
        <name>DetailedResolutionDialog</name>
        <message>
            <source>Timing:</source>
            <translation>Timing:</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>Vertical</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>Active:</source>
            <translation>Active:</translation>
        </message>
        <message>
            <source>Front porch:</source>
            <translation>Front porch:</translation>
        </message>
        <message>
            <source>Sync width:</source>
            <translation>Sync width:</translation>
        </message>
        <message>
            <source>Back porch:</source>
            <translation>Back porch:</translation>
        </message>
        <message>
            <source>Blanking:</source>
            <translation>Blanking:</translation>
        </message>
        <message>
            <source>Total:</source>
            <translation>Total:</translation>
        </message>
        <message>
            <source>Polarity:</source>
            <translation>Polarity:</translation>
        </message>
        <message>
            <source>Refresh rate:</source>
            <translation>Refresh rate:</translation>
        </message>
        <message>
            <source>Horizontal:</source>
            <translation>Horizontal:</translation>
        </message>
        <message>
            <source>Pixel clock:</source>
            <translation>Pixel clock:</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Import</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Upload</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>Parameters</translation>
        </message>
        <message>
            <source>Frequency</source>
            <translation>Frequency</translation>
        </message>
        <message>
            <source>Name：</source>
            <translation>Name：</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>EDID设置</source>
            <translation>EDID Settings</translation>
        </message>
        <message>
            <source>修改分辨率</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>添加分辨率</source>
            <translation>Add</translation>
        </message>
    </context>
    <context>
        <name>DetailedResolutionWidget</name>
        <message>
            <source>保存失败！</source>
            <translation>Save failed!</translation>
        </message>
        <message>
            <source>名称不能为空！</source>
            <translation>The name cannot be empty!</translation>
        </message>
        <message>
            <source>名称不能包含回车、换行、“{”或“}”！</source>
            <translation>The name cannot contain CR, LF, "{" or "}"!</translation>
        </message>
    </context>
    <context>
        <name>DetailedTimingPanel</name>
        <message>
            <source>The timing is not valid and was not written!</source>
            <translation>The timing is not valid and was not written!</translation>
        </message>
        <message>
            <source>Failed to write file!</source>
            <translation>Failed to write file!</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Import</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Failed to import file!</source>
            <translation>Failed to import file!</translation>
        </message>
    </context>
    <context>
        <name>EdidManageWidget</name>
        <message>
            <source>EDID更新失败！</source>
            <translation>EDID update failed!</translation>
        </message>
        <message>
            <source>EDID更新成功！</source>
            <translation>EDID updated successfully!</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>EDID重命名失败！</source>
            <translation>Failed to rename EDID!</translation>
        </message>
        <message>
            <source>EDID列表</source>
            <translation>EDID List</translation>
        </message>
        <message>
            <source>编号</source>
            <translation>No.</translation>
        </message>
        <message>
            <source>名称</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>操作</source>
            <translation>Operate</translation>
        </message>
    </context>
    <context>
        <name>ResolutionManageWidget</name>
        <message>
            <source>Edit</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>资源超限，操作无效！</source>
            <translation>Resource exceeded limit, operation invalid!</translation>
        </message>
        <message>
            <source>添加分辨率成功！</source>
            <translation>Add resolution successfully!</translation>
        </message>
        <message>
            <source>修改分辨率成功！</source>
            <translation>Modified the resolution successfully!</translation>
        </message>
        <message>
            <source>Are you sure you want to delete!</source>
            <translation>Are you sure you want to delete!</translation>
        </message>
        <message>
            <source>删除分辨率成功！</source>
            <translation>Deletion successful!</translation>
        </message>
        <message>
            <source>Delete failed!</source>
            <translation>Delete failed!</translation>
        </message>
        <message>
            <source>导出分辨率配置</source>
            <translation>Export the resolution configuration</translation>
        </message>
        <message>
            <source>配置文件(*.dat)</source>
            <translation>Configuration File(*.dat)</translation>
        </message>
        <message>
            <source>打开文件失败！</source>
            <translation>Failed to open file!</translation>
        </message>
        <message>
            <source>导出配置文件成功！</source>
            <translation>Export configuration file successfully!</translation>
        </message>
        <message>
            <source>导入分辨率配置</source>
            <translation>Import the resolution configuration</translation>
        </message>
        <message>
            <source>不是有效的配置文件！</source>
            <translation>Not a valid configuration file!</translation>
        </message>
        <message>
            <source>配置文件版本不匹配！</source>
            <translation>Profile version mismatch!</translation>
        </message>
        <message>
            <source>导入分辨率配置文件成功！</source>
            <translation>Import resolution profile successfully!</translation>
        </message>
        <message>
            <source>导入分辨率配置文件失败！</source>
            <translation>Failed to import resolution profile!</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>导出</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>导入</source>
            <translation>Import</translation>
        </message>
        <message>
            <source>分辨率列表</source>
            <translation>Resolution List</translation>
        </message>
        <message>
            <source>水平有效像素</source>
            <translation>H Active</translation>
        </message>
        <message>
            <source>垂直有效像素</source>
            <translation>V Active</translation>
        </message>
        <message>
            <source>刷新率</source>
            <translation>Frame Rate</translation>
        </message>
        <message>
            <source>编号</source>
            <translation>No.</translation>
        </message>
        <message>
            <source>名称</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>操作</source>
            <translation>Operate</translation>
        </message>
    </context>
</TS>
