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
        <name>UpgradeWidget</name>
        <message>
            <source>控制卡</source>
            <translation>Control card</translation>
        </message>
        <message>
            <source>输入卡</source>
            <translation>Input card</translation>
        </message>
        <message>
            <source>输出卡</source>
            <translation>Output card</translation>
        </message>
        <message>
            <source>前面板</source>
            <translation>Front panel</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>升级成功！</source>
            <translation>Upgrade successful!</translation>
        </message>
        <message>
            <source>升级失败！</source>
            <translation>Upgrade failed!</translation>
        </message>
        <message>
            <source>请选择升级文件！</source>
            <translation>Please select the upgrade file!</translation>
        </message>
        <message>
            <source>请选择要升级的板卡！</source>
            <translation>Please select the card you want to upgrade!</translation>
        </message>
        <message>
            <source>选择文件</source>
            <translation>Select File</translation>
        </message>
        <message>
            <source>所有文件(*.*)</source>
            <translation>All file (*.*)</translation>
        </message>
        <message>
            <source>MCU固件(*.bin)</source>
            <translation>MCU Firmware(*.bin)</translation>
        </message>
        <message>
            <source>FPGA固件(*.bit)</source>
            <translation>FPGA Firmware (*.bit)</translation>
        </message>
        <message>
            <source>HISI固件(*.hex)</source>
            <translation>HISI firmware (*.hex)</translation>
        </message>
        <message>
            <source>未选择文件</source>
            <translation>No file selected</translation>
        </message>
        <message>
            <source>MCU升级</source>
            <translation>MCU</translation>
        </message>
        <message>
            <source>FPGA升级</source>
            <translation>FPGA</translation>
        </message>
        <message>
            <source>HISI升级</source>
            <translation>HISI</translation>
        </message>
        <message>
            <source>升级</source>
            <translation>Upgrade</translation>
        </message>
        <message>
            <source>全选</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>强制升级</source>
            <translation>Force upgrade</translation>
        </message>
        <message>
            <source>前面板升级</source>
            <translation>Front panel upgrade</translation>
        </message>
    </context>
    <context>
        <name>VersionWidget</name>
        <message>
            <source>刷新</source>
            <translation>Refresh</translation>
        </message>
        <message>
            <source>控制软件</source>
            <translation>APP</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>硬件 V%1</source>
            <translation>HD V%1</translation>
        </message>
        <message>
            <source>前面板</source>
            <translation>Front panel</translation>
        </message>
        <message>
            <source>按键板</source>
            <translation>Key board</translation>
        </message>
        <message>
            <source>控制卡</source>
            <translation>YQB</translation>
        </message>
        <message>
            <source>输入卡</source>
            <translation>Input card</translation>
        </message>
        <message>
            <source>输出卡</source>
            <translation>Output card</translation>
        </message>
    </context>
</TS>
