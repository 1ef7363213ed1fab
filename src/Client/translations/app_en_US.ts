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
        <message>
            <source>IP</source>
            <translation>IP</translation>
        </message>
        <message>
            <source>No.</source>
            <translation>No.</translation>
        </message>
        <message>
            <source>MAC</source>
            <translation>MAC</translation>
        </message>
        <message>
            <source>IP      </source>
            <translation>IP      </translation>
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
        <message>
            <source>处理器中的分辨率文件 %1 已损坏，现使用内置分辨率列表；在分辨率管理中保存后将写入新的文件。</source>
            <translation>The resolution file %1 on the processor is damaged. The built-in resolution list is used; saving in Resolution Management writes a new file.</translation>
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
        <message>
            <source>main menu</source>
            <translation>Main menu</translation>
        </message>
        <message>
            <source>Skin</source>
            <translation>Skin</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Help</translation>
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
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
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
        <message>
            <source>pixels</source>
            <translation>pixels</translation>
        </message>
        <message>
            <source>lines</source>
            <translation>lines</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>Hz</source>
            <translation>Hz</translation>
        </message>
        <message>
            <source>kHz</source>
            <translation>kHz</translation>
        </message>
        <message>
            <source>MHz</source>
            <translation>MHz</translation>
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
            <translation>Name:</translation>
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
        <message>
            <source>pixels</source>
            <translation>pixels</translation>
        </message>
        <message>
            <source>lines</source>
            <translation>lines</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>Hz</source>
            <translation>Hz</translation>
        </message>
        <message>
            <source>kHz</source>
            <translation>kHz</translation>
        </message>
        <message>
            <source>MHz</source>
            <translation>MHz</translation>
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
            <translation>The name cannot contain CR, LF, &quot;{&quot; or &quot;}&quot;!</translation>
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
    <context>
        <name>AddUserDialog</name>
        <message>
            <source>New User</source>
            <translation>New User</translation>
        </message>
        <message>
            <source>Edit User</source>
            <translation>Edit User</translation>
        </message>
        <message>
            <source>User Name:</source>
            <translation>User Name:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>Comment:</source>
            <translation>Comment:</translation>
        </message>
        <message>
            <source>Validity:</source>
            <translation>Validity:</translation>
        </message>
        <message>
            <source>Valid</source>
            <translation>Valid</translation>
        </message>
        <message>
            <source>Invalid</source>
            <translation>Invalid</translation>
        </message>
        <message>
            <source>Authority:</source>
            <translation>Authority:</translation>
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
        <name>AddUserWidget</name>
        <message>
            <source>All</source>
            <translation>All</translation>
        </message>
        <message>
            <source>Switch Module</source>
            <translation>Switch Module</translation>
        </message>
        <message>
            <source>Programming Module</source>
            <translation>Programming Module</translation>
        </message>
        <message>
            <source>Device Module</source>
            <translation>Device Module</translation>
        </message>
        <message>
            <source>Peripherals Module</source>
            <translation>Peripherals Module</translation>
        </message>
        <message>
            <source>Configuration Module</source>
            <translation>Configuration Module</translation>
        </message>
        <message>
            <source>Settings Module</source>
            <translation>Settings Module</translation>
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
            <source>EDID Management</source>
            <translation>EDID Management</translation>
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
            <source>Network Settings</source>
            <translation>Network Settings</translation>
        </message>
        <message>
            <source>Firmware Update</source>
            <translation>Firmware Update</translation>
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
            <source>User name cannot be empty!</source>
            <translation>User name cannot be empty!</translation>
        </message>
        <message>
            <source>Password cannot be empty!</source>
            <translation>Password cannot be empty!</translation>
        </message>
        <message>
            <source>用户名已存在！</source>
            <translation>Username already exists!</translation>
        </message>
        <message>
            <source>至少保留一个可用的用户管理账户！</source>
            <translation>At least one valid account must keep the User Management right!</translation>
        </message>
        <message>
            <source>保存失败！</source>
            <translation>Save failed!</translation>
        </message>
    </context>
    <context>
        <name>ChangePasswordDialog</name>
        <message>
            <source>Change Password</source>
            <translation>Change Password</translation>
        </message>
        <message>
            <source>User Name:</source>
            <translation>User Name:</translation>
        </message>
        <message>
            <source>Old Password:</source>
            <translation>Old Password:</translation>
        </message>
        <message>
            <source>New Password:</source>
            <translation>New Password:</translation>
        </message>
        <message>
            <source>Confirm Password:</source>
            <translation>Confirm Password:</translation>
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
        <name>ChangePasswordWidget</name>
        <message>
            <source>Password cannot be empty!</source>
            <translation>Password cannot be empty!</translation>
        </message>
        <message>
            <source>新密码和确认密码不一致！</source>
            <translation>The new password is inconsistent with the confirmed password!</translation>
        </message>
        <message>
            <source>旧密码错误！</source>
            <translation>Old password error!</translation>
        </message>
        <message>
            <source>保存失败！</source>
            <translation>Save failed!</translation>
        </message>
    </context>
    <context>
        <name>NetWorkWidget</name>
        <message>
            <source>IP Address:</source>
            <translation>IP Address:</translation>
        </message>
        <message>
            <source>Subnet Mask:</source>
            <translation>Subnet Mask:</translation>
        </message>
        <message>
            <source>Gateway:</source>
            <translation>Gateway:</translation>
        </message>
        <message>
            <source>TCP Port:</source>
            <translation>TCP Port:</translation>
        </message>
        <message>
            <source>MAC:</source>
            <translation>MAC:</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>获取网络配置失败！</source>
            <translation>Failed to get network parameters!</translation>
        </message>
        <message>
            <source>物理地址不正确！</source>
            <translation>The MAC address is incorrect!</translation>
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
        <name>OtherSettingsWidget</name>
        <message>
            <source>Language</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>Select Language:</source>
            <translation>Select Language:</translation>
        </message>
        <message>
            <source>Performance</source>
            <translation>Performance</translation>
        </message>
        <message>
            <source>Play video streaming in editing area</source>
            <translation>Play video streaming in editing area</translation>
        </message>
        <message>
            <source>Fan speed</source>
            <translation>Fan speed</translation>
        </message>
        <message>
            <source>Slow</source>
            <translation>Slow</translation>
        </message>
        <message>
            <source>Normal</source>
            <translation>Normal</translation>
        </message>
        <message>
            <source>Fast</source>
            <translation>Fast</translation>
        </message>
        <message>
            <source>Brightness control</source>
            <translation>Brightness control</translation>
        </message>
        <message>
            <source>Select Screen:</source>
            <translation>Select Screen:</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Peripherals</source>
            <translation>Peripherals</translation>
        </message>
        <message>
            <source>Baudrate：</source>
            <translation>Baudrate:</translation>
        </message>
        <message>
            <source>English</source>
            <translation>English</translation>
        </message>
        <message>
            <source>简体中文</source>
            <translation>简体中文</translation>
        </message>
        <message>
            <source>繁體中文</source>
            <translation>繁體中文</translation>
        </message>
        <message>
            <source>重启软件后生效！</source>
            <translation>Restart the software to take effect!</translation>
        </message>
        <message>
            <source>设置风扇速度成功！</source>
            <translation>Set the fan speed successfully!</translation>
        </message>
        <message>
            <source>设置失败！</source>
            <translation>Setup failed!</translation>
        </message>
        <message>
            <source>修改波特率成功！</source>
            <translation>Baud rate modification succeeded!</translation>
        </message>
        <message>
            <source>修改波特率失败！</source>
            <translation>Failed to modify baud rate!</translation>
        </message>
    </context>
    <context>
        <name>ResetWidget</name>
        <message>
            <source>恢复出厂配置</source>
            <translation>Restore the factory configuration</translation>
        </message>
        <message>
            <source>恢复出厂后，设备的配置将恢复到出厂状态，请慎用！建议您在恢复出厂前备份当前配置。
提示：设备恢复出厂配置会自动重启，重启后IP地址变为：192.168.1.200。</source>
            <translation>After the factory reset, the configuration of the device will be restored to the factory state, please use with caution! It is recommended that you back up your current configuration before a factory restore.
Tip: The device will be automatically restarted after factory configuration, and the IP address will become: 192.168.1.200 after the restart.</translation>
        </message>
        <message>
            <source>恢复出厂</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>重启设备</source>
            <translation>Restart</translation>
        </message>
        <message>
            <source>确定要恢复出厂配置吗？</source>
            <translation>Are you sure you want to restore the factory configuration?</translation>
        </message>
        <message>
            <source>恢复出厂配置失败！</source>
            <translation>Factory reset failed!</translation>
        </message>
        <message>
            <source>恢复出厂配置成功，软件即将重启，请将设备断电重启！</source>
            <translation>The factory configuration is restored successfully, and the software will restart soon. Please power off the device and restart it!</translation>
        </message>
        <message>
            <source>确定要重启设备吗？</source>
            <translation>Are you sure you want to restart your device?</translation>
        </message>
        <message>
            <source>重启设备失败！</source>
            <translation>Reboot device failed!</translation>
        </message>
        <message>
            <source>重启设备成功！</source>
            <translation>Reboot the device successfully!</translation>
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
        <message>
            <source>控制卡%1</source>
            <translation>Control card %1</translation>
        </message>
        <message>
            <source>输入卡%1%2</source>
            <translation>Input card %1 %2</translation>
        </message>
        <message>
            <source>输出卡%1%2</source>
            <translation>Output card %1 %2</translation>
        </message>
        <message>
            <source>前面板%1</source>
            <translation>Front panel %1</translation>
        </message>
        <message>
            <source>%1升级成功！</source>
            <translation>%1 upgrade successful!</translation>
        </message>
        <message>
            <source>%1升级失败！</source>
            <translation>%1 upgrade failed!</translation>
        </message>
        <message>
            <source>固件文件打开失败！</source>
            <translation>Failed to open the firmware file!</translation>
        </message>
        <message>
            <source>文件校验失败！</source>
            <translation>File check failed!</translation>
        </message>
        <message>
            <source>固件文件内容为空！</source>
            <translation>The firmware file is empty!</translation>
        </message>
        <message>
            <source>升级HISI失败！</source>
            <translation>HISI upgrade failed!</translation>
        </message>
    </context>
    <context>
        <name>UserManageWidget</name>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>No.</source>
            <translation>No.</translation>
        </message>
        <message>
            <source>User Name</source>
            <translation>User Name</translation>
        </message>
        <message>
            <source>Validity</source>
            <translation>Validity</translation>
        </message>
        <message>
            <source>Comment</source>
            <translation>Comment</translation>
        </message>
        <message>
            <source>Operation</source>
            <translation>Operation</translation>
        </message>
        <message>
            <source>Valid</source>
            <translation>Valid</translation>
        </message>
        <message>
            <source>Invalid</source>
            <translation>Invalid</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>Change Password</source>
            <translation>Change Password</translation>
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
            <source>添加用户成功！</source>
            <translation>Add User Successful!</translation>
        </message>
        <message>
            <source>修改用户成功！</source>
            <translation>Modify user successfully!</translation>
        </message>
        <message>
            <source>修改密码成功！</source>
            <translation>Password change successful!</translation>
        </message>
        <message>
            <source>Are you sure you want to delete!</source>
            <translation>Are you sure you want to delete!</translation>
        </message>
        <message>
            <source>至少保留一个可用的用户管理账户！</source>
            <translation>At least one valid account must keep the User Management right!</translation>
        </message>
        <message>
            <source>Delete failed!</source>
            <translation>Delete failed!</translation>
        </message>
        <message>
            <source>删除用户成功！</source>
            <translation>Delete user successfully!</translation>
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
    <context>
        <name>BackupRestore</name>
        <message>
            <source>恢复模式</source>
            <translation>Recovery</translation>
        </message>
        <message>
            <source>清空数据失败！</source>
            <translation>Clearing the data failed!</translation>
        </message>
        <message>
            <source>分辨率</source>
            <translation>Resolutions</translation>
        </message>
        <message>
            <source>导入分辨率配置失败！</source>
            <translation>Importing the resolution configuration failed!</translation>
        </message>
        <message>
            <source>用户账户</source>
            <translation>Accounts</translation>
        </message>
        <message>
            <source>导入用户配置失败！</source>
            <translation>Importing the user configuration failed!</translation>
        </message>
        <message>
            <source>输入分组</source>
            <translation>Input groups</translation>
        </message>
        <message>
            <source>导入输入分组配置失败！</source>
            <translation>Importing the input group configuration failed!</translation>
        </message>
        <message>
            <source>矩阵场景</source>
            <translation>Matrix scenes</translation>
        </message>
        <message>
            <source>导入场景失败！</source>
            <translation>Importing the scenes failed!</translation>
        </message>
        <message>
            <source>场景 %1</source>
            <translation>Scene %1</translation>
        </message>
        <message>
            <source>场景轮巡</source>
            <translation>Scene polling</translation>
        </message>
        <message>
            <source>设置场景轮巡参数失败！</source>
            <translation>Setting the scene polling parameters failed!</translation>
        </message>
        <message>
            <source>拼接模式</source>
            <translation>Splicing</translation>
        </message>
        <message>
            <source>设置拼接模式失败！</source>
            <translation>Setting the splicing mode failed!</translation>
        </message>
        <message>
            <source>视频切换</source>
            <translation>Routing</translation>
        </message>
        <message>
            <source>视频切换失败！</source>
            <translation>Video switching failed!</translation>
        </message>
        <message>
            <source>前面板文字</source>
            <translation>Front panel</translation>
        </message>
        <message>
            <source>设置前面板LCD第一行内容失败！</source>
            <translation>Setting front-panel LCD line 1 failed!</translation>
        </message>
        <message>
            <source>设置前面板LCD第二行内容失败！</source>
            <translation>Setting front-panel LCD line 2 failed!</translation>
        </message>
        <message>
            <source>大屏 %1</source>
            <translation>Wall %1</translation>
        </message>
        <message>
            <source>导入大屏配置失败！</source>
            <translation>Importing the screen group failed!</translation>
        </message>
        <message>
            <source>切换大屏失败！</source>
            <translation>Switching the screen group failed!</translation>
        </message>
        <message>
            <source>场景</source>
            <translation>Scenes</translation>
        </message>
        <message>
            <source>窗口</source>
            <translation>Windows</translation>
        </message>
        <message>
            <source>导入窗口失败！</source>
            <translation>Importing the windows failed!</translation>
        </message>
        <message>
            <source>风扇</source>
            <translation>Fan</translation>
        </message>
        <message>
            <source>设置风扇速度失败！</source>
            <translation>Setting the fan speed failed!</translation>
        </message>
        <message>
            <source>波特率</source>
            <translation>Baud rate</translation>
        </message>
        <message>
            <source>修改波特率失败！</source>
            <translation>Changing the baud rate failed!</translation>
        </message>
        <message>
            <source>网络</source>
            <translation>Network</translation>
        </message>
        <message>
            <source>修改网络失败！</source>
            <translation>Changing the network failed!</translation>
        </message>
    </context>
    <context>
        <name>BackupRestoreWidget</name>
        <message>
            <source>备份和恢复配置</source>
            <translation>Back up and restore the configuration</translation>
        </message>
        <message>
            <source>备份与恢复</source>
            <translation>Back up and restore</translation>
        </message>
        <message>
            <source>通过备份功能，您可以将当前设备的配置导出备份到计算机中。
当设备的配置信息被修改后，通过恢复配置导入之前备份的配置信息，可快速恢复到之前的配置。</source>
            <translation>With the backup feature, you can export the configuration of your current device to your computer.
When the configuration information of the device is modified, you can quickly restore to the previous configuration by importing the configuration information that was backed up before.</translation>
        </message>
        <message>
            <source>备份配置</source>
            <translation>Export Configuration File</translation>
        </message>
        <message>
            <source>将设备的当前配置导出并保存在您的计算机中。今后若需要恢复此配置，直接导入该备份文件即可。
备份文件含有所有用户账户及其密码，只有您本人可以读取它，请妥善保管，不要交给他人。</source>
            <translation>Export and save the current configuration of your device in your computer. If you need to restore this configuration in the future, you can simply import the backup file.
The backup file holds every user account with its password and only you can read it: keep it safe and do not pass it on.</translation>
        </message>
        <message>
            <source>导出配置</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>恢复配置</source>
            <translation>Import Configuration File</translation>
        </message>
        <message>
            <source>选择您要恢复的配置文件</source>
            <translation>Select the profile you want to restore</translation>
        </message>
        <message>
            <source>浏览</source>
            <translation>Browse</translation>
        </message>
        <message>
            <source>导入配置</source>
            <translation>Import</translation>
        </message>
        <message>
            <source>选择文件</source>
            <translation>Select File</translation>
        </message>
        <message>
            <source>备份文件(*.dat)</source>
            <translation>Backup file (*.dat)</translation>
        </message>
        <message>
            <source>打开文件失败！</source>
            <translation>Failed to open file!</translation>
        </message>
        <message>
            <source>导出配置文件成功！</source>
            <translation>The configuration file was exported successfully!</translation>
        </message>
        <message>
            <source>导出配置文件失败！</source>
            <translation>Failed to export configuration file!</translation>
        </message>
        <message>
            <source>备份文件版本不匹配！</source>
            <translation>Backup file version mismatch!</translation>
        </message>
        <message>
            <source>不是有效的备份文件！</source>
            <translation>Not a valid backup file!</translation>
        </message>
        <message>
            <source>机型不匹配！</source>
            <translation>Machine mismatch!</translation>
        </message>
        <message>
            <source>备份文件中没有用户账户，不能导入！</source>
            <translation>The backup file holds no user account and cannot be imported!</translation>
        </message>
        <message>
            <source>备份文件中没有可以管理用户的账户，不能导入！</source>
            <translation>The backup file holds no account that can manage users and cannot be imported!</translation>
        </message>
        <message>
            <source>只有管理员才能导入含有用户账户的备份文件！</source>
            <translation>Only the administrator can import a backup file that holds user accounts!</translation>
        </message>
        <message>
            <source>配置文件名不能为空！</source>
            <translation>The configuration file name cannot be empty!</translation>
        </message>
        <message>
            <source>正在导入配置文件...</source>
            <translation>Importing configuration file...</translation>
        </message>
        <message>
            <source>导入配置文件成功！</source>
            <translation>The configuration file import was successful!</translation>
        </message>
        <message>
            <source>导入配置文件失败！</source>
            <translation>Failed to import configuration file!</translation>
        </message>
        <message>
            <source>失败的步骤：%1</source>
            <translation>Failed step: %1</translation>
        </message>
        <message>
            <source>此前的步骤已写入处理器，处理器现在只有部分配置，请检查后重新导入。</source>
            <translation>The steps before it were written to the processor, which now holds only part of the configuration: check it and import again.</translation>
        </message>
    </context>
    <context>
        <name>ControlProcessorWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>环境控制</source>
            <translation>Environmental</translation>
        </message>
        <message>
            <source>机柜电源控制</source>
            <translation>Power</translation>
        </message>
        <message>
            <source>音频音量调节控制</source>
            <translation>Audio</translation>
        </message>
        <message>
            <source>视频切换控制</source>
            <translation>Video</translation>
        </message>
        <message>
            <source>会议相机控制</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>会议室灯光</source>
            <translation>Light switch</translation>
        </message>
        <message>
            <source>窗户</source>
            <translation>Window</translation>
        </message>
        <message>
            <source>净化器</source>
            <translation>Purifier</translation>
        </message>
        <message>
            <source>消警</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>联动</source>
            <translation>Linkage</translation>
        </message>
        <message>
            <source>会议室调光</source>
            <translation>Dimming</translation>
        </message>
        <message>
            <source>空调温度</source>
            <translation>Temperature</translation>
        </message>
        <message>
            <source>电源开启</source>
            <translation>Power on</translation>
        </message>
        <message>
            <source>电源关闭</source>
            <translation>Power off</translation>
        </message>
        <message>
            <source>桌面话筒</source>
            <translation>Desktop microphone</translation>
        </message>
        <message>
            <source>无线话筒</source>
            <translation>Wireless microphone</translation>
        </message>
        <message>
            <source>电脑音频</source>
            <translation>Computer audio</translation>
        </message>
        <message>
            <source>大屏音频</source>
            <translation>Screen audio</translation>
        </message>
        <message>
            <source>会议大屏</source>
            <translation>Conference screen</translation>
        </message>
        <message>
            <source>宝利通到大屏</source>
            <translation>Polycom</translation>
        </message>
        <message>
            <source>机房电脑到大屏</source>
            <translation>Computer</translation>
        </message>
        <message>
            <source>笔记本到大屏</source>
            <translation>Notebook</translation>
        </message>
        <message>
            <source>宝利通辅流</source>
            <translation>Polycom auxiliary flow</translation>
        </message>
        <message>
            <source>笔记本到宝利通辅流</source>
            <translation>Notebook</translation>
        </message>
        <message>
            <source>机房电脑到宝利通辅流</source>
            <translation>Computer</translation>
        </message>
        <message>
            <source>清除宝利通辅流</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>音量-</source>
            <translation>Volume-</translation>
        </message>
        <message>
            <source>音量+</source>
            <translation>Volume+</translation>
        </message>
        <message>
            <source>缩小</source>
            <translation>-</translation>
        </message>
        <message>
            <source>放大</source>
            <translation>+</translation>
        </message>
        <message>
            <source>返回</source>
            <translation>Back</translation>
        </message>
        <message>
            <source>首页</source>
            <translation>Home</translation>
        </message>
        <message>
            <source>菜单</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>拨号</source>
            <translation>Dial</translation>
        </message>
        <message>
            <source>挂断</source>
            <translation>Hang</translation>
        </message>
        <message>
            <source>静音</source>
            <translation>Mute</translation>
        </message>
        <message>
            <source>正常</source>
            <translation>Normal</translation>
        </message>
        <message>
            <source>控制失败！</source>
            <translation>Control failed!</translation>
        </message>
    </context>
    <context>
        <name>PeripheralsWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>大屏控制</source>
            <translation>Screen control</translation>
        </message>
        <message>
            <source>中控</source>
            <translation>Central control</translation>
        </message>
    </context>
    <context>
        <name>ScreenControlWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>大屏控制</source>
            <translation>Screen Control</translation>
        </message>
        <message>
            <source>开屏</source>
            <translation>Power On</translation>
        </message>
        <message>
            <source>关屏</source>
            <translation>Power Off</translation>
        </message>
        <message>
            <source>屏控协议：</source>
            <translation>Protocol:</translation>
        </message>
        <message>
            <source>请设置屏控协议！</source>
            <translation>Please set the screen control protocol!</translation>
        </message>
        <message>
            <source>控制失败！</source>
            <translation>Control failed!</translation>
        </message>
        <message>
            <source>大屏已开机！</source>
            <translation>The screen has been turned on!</translation>
        </message>
        <message>
            <source>大屏已关机！</source>
            <translation>The screen has been turned off!</translation>
        </message>
    </context>
    <context>
        <name>DecoderControlWidget</name>
        <message>
            <source>1x1</source>
            <translation>1x1</translation>
        </message>
        <message>
            <source>2x2</source>
            <translation>2x2</translation>
        </message>
        <message>
            <source>3x3</source>
            <translation>3x3</translation>
        </message>
        <message>
            <source>4x4</source>
            <translation>4x4</translation>
        </message>
        <message>
            <source>5x5</source>
            <translation>5x5</translation>
        </message>
        <message>
            <source>6x6</source>
            <translation>6x6</translation>
        </message>
        <message>
            <source>7x7</source>
            <translation>7x7</translation>
        </message>
        <message>
            <source>8x8</source>
            <translation>8x8</translation>
        </message>
        <message>
            <source>自动</source>
            <translation>Auto</translation>
        </message>
        <message>
            <source>清除</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>获取配置失败！</source>
            <translation>Failed to get configuration!</translation>
        </message>
        <message>
            <source>设置失败！</source>
            <translation>Setup failed!</translation>
        </message>
        <message>
            <source>视频源无效！</source>
            <translation>Invalid video source!</translation>
        </message>
        <message>
            <source>获取视频源失败！</source>
            <translation>Failed to get video source!</translation>
        </message>
        <message>
            <source>请先配置视频源！</source>
            <translation>Please configure the video source first!</translation>
        </message>
    </context>
    <context>
        <name>DecoderLeftWidget</name>
        <message>
            <source>IP卡列表</source>
            <translation>IP card list</translation>
        </message>
        <message>
            <source>云台控制</source>
            <translation>PTZ control</translation>
        </message>
        <message>
            <source>获取视频源失败！</source>
            <translation>Failed to get video source!</translation>
        </message>
        <message>
            <source>连接失败！</source>
            <translation>Connection failed!</translation>
        </message>
        <message>
            <source>登录成功！</source>
            <translation>Login succeeded!</translation>
        </message>
        <message>
            <source>连接已断开！</source>
            <translation>Connection interrupted!</translation>
        </message>
        <message>
            <source>无效的IP卡节点！</source>
            <translation>Invalid IP card node!</translation>
        </message>
    </context>
    <context>
        <name>DecoderManageWidget</name>
        <message>
            <source>解码控制</source>
            <translation>Decoder control</translation>
        </message>
        <message>
            <source>视频源管理</source>
            <translation>Video source management</translation>
        </message>
        <message>
            <source>网络设置</source>
            <translation>Network settings</translation>
        </message>
    </context>
    <context>
        <name>DecoderNetWorkWidget</name>
        <message>
            <source>IP Address:</source>
            <translation>IP Address:</translation>
        </message>
        <message>
            <source>192.168.1.200</source>
            <translation>192.168.1.200</translation>
        </message>
        <message>
            <source>Subnet Mask:</source>
            <translation>Subnet Mask:</translation>
        </message>
        <message>
            <source>255.255.255.0</source>
            <translation>255.255.255.0</translation>
        </message>
        <message>
            <source>Gateway:</source>
            <translation>Gateway:</translation>
        </message>
        <message>
            <source>192.168.1.1</source>
            <translation>192.168.1.1</translation>
        </message>
        <message>
            <source>TCP Port:</source>
            <translation>TCP Port:</translation>
        </message>
        <message>
            <source>MAC:</source>
            <translation>MAC:</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>获取网络配置失败！</source>
            <translation>Failed to get network parameters!</translation>
        </message>
        <message>
            <source>修改网络成功！</source>
            <translation>Network modification succeeded!</translation>
        </message>
        <message>
            <source>物理地址不正确！</source>
            <translation>The MAC address is incorrect!</translation>
        </message>
        <message>
            <source>修改网络失败！</source>
            <translation>Failed to modify the network!</translation>
        </message>
    </context>
    <context>
        <name>VideoSourceConfigDialog</name>
        <message>
            <source>视频源配置</source>
            <translation>Video source configuration</translation>
        </message>
    </context>
    <context>
        <name>VideoSourceConfigWidget</name>
        <message>
            <source>名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>类型：</source>
            <translation>Type:</translation>
        </message>
        <message>
            <source>搜索</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>IP：</source>
            <translation>IP:</translation>
        </message>
        <message>
            <source>用户名：</source>
            <translation>User Name:</translation>
        </message>
        <message>
            <source>密码：</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>ONVIF端口：</source>
            <translation>ONVIF port:</translation>
        </message>
        <message>
            <source>媒体端口：</source>
            <translation>Media port:</translation>
        </message>
        <message>
            <source>传输协议：</source>
            <translation>Transmission protocol:</translation>
        </message>
        <message>
            <source>主码流：</source>
            <translation>Main stream:</translation>
        </message>
        <message>
            <source>子码流：</source>
            <translation>Sub stream:</translation>
        </message>
        <message>
            <source>用户名或密码含有“@”、“:”或“/”，生成的码流地址可能无法使用。</source>
            <translation>The user name or password contains &quot;@&quot;, &quot;:&quot; or &quot;/&quot;: the stream addresses built from them may not work.</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>ONVIF搜索失败！</source>
            <translation>ONVIF search failed!</translation>
        </message>
        <message>
            <source>设备名称不能为空！</source>
            <translation>The device name must not be empty!</translation>
        </message>
        <message>
            <source>IP 地址无效！</source>
            <translation>Invalid IP address!</translation>
        </message>
        <message>
            <source>设备名称超出最大长度！</source>
            <translation>The device name exceeds the maximum length!</translation>
        </message>
    </context>
    <context>
        <name>VideoSourceManageWidget</name>
        <message>
            <source>添加分组</source>
            <translation>Add Group</translation>
        </message>
        <message>
            <source>添加信号源</source>
            <translation>Add video source</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>清空</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>名称</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>类型</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>用户名</source>
            <translation>User Name</translation>
        </message>
        <message>
            <source>媒体端口</source>
            <translation>Media port</translation>
        </message>
        <message>
            <source>保存配置</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>更新配置</source>
            <translation>Refresh</translation>
        </message>
        <message>
            <source>获取视频源失败！</source>
            <translation>Failed to get video source!</translation>
        </message>
        <message>
            <source>请输入分组名：</source>
            <translation>Please enter the group name:</translation>
        </message>
        <message>
            <source>保存视频源失败！</source>
            <translation>Failed to save video source!</translation>
        </message>
        <message>
            <source>保存成功！</source>
            <translation>Save successfully!</translation>
        </message>
    </context>
    <context>
        <name>NetworkForm</name>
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
    </context>
    <context>
        <name>EditWindow</name>
        <message>
            <source>Attribute</source>
            <translation>Attribute</translation>
        </message>
        <message>
            <source>资源超限，操作无效！</source>
            <translation>Resource exceeded limit, operation invalid!</translation>
        </message>
        <message>
            <source>大屏无效！</source>
            <translation>The screen is invalid!</translation>
        </message>
        <message>
            <source>请选择信号源！</source>
            <translation>Please select a signal source!</translation>
        </message>
        <message>
            <source>开窗失败！</source>
            <translation>Opening window failed!</translation>
        </message>
        <message>
            <source>关窗失败！</source>
            <translation>Closing the window failed!</translation>
        </message>
        <message>
            <source>移动窗口失败！</source>
            <translation>Failed to move window!</translation>
        </message>
        <message>
            <source>更改窗口属性失败！</source>
            <translation>Failed to change window properties!</translation>
        </message>
        <message>
            <source>已经是顶层窗口！</source>
            <translation>The window is already on the top!</translation>
        </message>
        <message>
            <source>窗口置顶失败！</source>
            <translation>Topping window failed!</translation>
        </message>
        <message>
            <source>已经是底层窗口！</source>
            <translation>The window is already at the bottom!</translation>
        </message>
        <message>
            <source>窗口置底失败！</source>
            <translation>Bottoming window failed!</translation>
        </message>
        <message>
            <source>底图窗口置底失败！</source>
            <translation>Bottoming BKG window failed!</translation>
        </message>
        <message>
            <source>窗口切换信号源失败！</source>
            <translation>Switching signal source failed!</translation>
        </message>
        <message>
            <source>设置窗口同步标志失败！</source>
            <translation>Failed to set window synchronization flag!</translation>
        </message>
        <message>
            <source>切换大屏失败！</source>
            <translation>Failed to switch the screen!</translation>
        </message>
        <message>
            <source>清空窗口失败！</source>
            <translation>Failed to clear the window!</translation>
        </message>
        <message>
            <source>调用场景失败！</source>
            <translation>Load preset failed!</translation>
        </message>
        <message>
            <source>保存场景失败！</source>
            <translation>Save failed!</translation>
        </message>
        <message>
            <source>是否关闭全部图层？</source>
            <translation>Do you want to close all windows?</translation>
        </message>
        <message>
            <source>切换大屏布局失败！</source>
            <translation>Failed to switch the screen layout!</translation>
        </message>
        <message>
            <source>清屏</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>字幕</source>
            <translation>OSD</translation>
        </message>
        <message>
            <source>底图</source>
            <translation>BKG</translation>
        </message>
        <message>
            <source>大屏布局</source>
            <translation>Screen layout</translation>
        </message>
        <message>
            <source>编辑布局</source>
            <translation>Edit Layout</translation>
        </message>
        <message>
            <source>保存布局</source>
            <translation>Save Layout</translation>
        </message>
        <message>
            <source>自由拼接</source>
            <translation>Free splicing</translation>
        </message>
        <message>
            <source>整屏模式</source>
            <translation>Full screen mode</translation>
        </message>
        <message>
            <source>2画面1</source>
            <translation>2 pictures mode 1</translation>
        </message>
        <message>
            <source>2画面2</source>
            <translation>2 pictures mode 2</translation>
        </message>
        <message>
            <source>4画面1</source>
            <translation>4 pictures mode 1</translation>
        </message>
        <message>
            <source>4画面2</source>
            <translation>4 pictures mode 2</translation>
        </message>
        <message>
            <source>4画面3</source>
            <translation>4 pictures mode 3</translation>
        </message>
        <message>
            <source>6画面</source>
            <translation>6 pictures</translation>
        </message>
        <message>
            <source>9画面</source>
            <translation>9 pictures</translation>
        </message>
        <message>
            <source>自定义</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>取消编辑</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>保存布局失败！</source>
            <translation>Failed to save the layout!</translation>
        </message>
        <message>
            <source>设置字幕参数失败！</source>
            <translation>Failed to set OSD parameters!</translation>
        </message>
        <message>
            <source>关闭底图失败！</source>
            <translation>Failed to close background image!</translation>
        </message>
        <message>
            <source>处理器中的文件 %1 已损坏，是否替换？</source>
            <translation>The file %1 stored on the processor is damaged. Replace it?</translation>
        </message>
    </context>
    <context>
        <name>EditWindowLeftWidget</name>
        <message>
            <source>Input Signal</source>
            <translation>Input Signal</translation>
        </message>
        <message>
            <source>Scene</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Scene Plans</source>
            <translation>Preset Playback</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>InputSignalWidget</name>
        <message>
            <source>Video Inputs</source>
            <translation>Video Inputs</translation>
        </message>
        <message>
            <source>clip</source>
            <translation>Clip</translation>
        </message>
        <message>
            <source>Group</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>输入裁剪</source>
            <translation>Clip</translation>
        </message>
        <message>
            <source>修改</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>删除输入信号分组失败！</source>
            <translation>Failed to delete input signal group!</translation>
        </message>
        <message>
            <source>删除输入信号裁剪方案失败！</source>
            <translation>Failed to delete the input signal clip scheme!</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>SceneSaveDialog</name>
        <message>
            <source>保存场景</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>场景名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>场景编号：</source>
            <translation>No.:</translation>
        </message>
        <message>
            <source>场景1</source>
            <translation>Preset1</translation>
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
        <name>SceneSaveWidget</name>
        <message>
            <source>场景名称不能为空！</source>
            <translation>The name cannot be empty!</translation>
        </message>
        <message>
            <source>场景</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>场景%1已存在，是否覆盖？</source>
            <translation>Preset %1 exists. Overwrite it?</translation>
        </message>
    </context>
    <context>
        <name>SceneListWidget</name>
        <message>
            <source>Clear</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>List Mode</source>
            <translation>List Mode</translation>
        </message>
        <message>
            <source>Icon Mode</source>
            <translation>Icon Mode</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>调用场景</source>
            <translation>Load</translation>
        </message>
        <message>
            <source>删除场景</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>修改场景名称失败！</source>
            <translation>Failed to change preset name!</translation>
        </message>
        <message>
            <source>删除场景失败！</source>
            <translation>Failed to delete preset!</translation>
        </message>
        <message>
            <source>是否要删除全部场景？</source>
            <translation>Do you want to clear preset?</translation>
        </message>
        <message>
            <source>清空场景失败！</source>
            <translation>Clear preset failed!</translation>
        </message>
    </context>
    <context>
        <name>SceneRenameDialog</name>
        <message>
            <source>重命名场景</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>场景</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>场景名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>场景1</source>
            <translation>Preset1</translation>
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
        <name>PollingListWidget</name>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>List Mode</source>
            <translation>List Mode</translation>
        </message>
        <message>
            <source>Icon Mode</source>
            <translation>Icon Mode</translation>
        </message>
        <message>
            <source>场景列表为空！</source>
            <translation>The preset list is empty!</translation>
        </message>
        <message>
            <source>开启场景轮巡失败！</source>
            <translation>Start preset playback failed!</translation>
        </message>
        <message>
            <source>停止场景轮巡失败！</source>
            <translation>Stop preset playback failed!</translation>
        </message>
    </context>
    <context>
        <name>PollingSettingsDialog</name>
        <message>
            <source>Polling Settings</source>
            <translation>Preset Playback Settings</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Add All</source>
            <translation>Add All</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>Remove All</translation>
        </message>
        <message>
            <source>Interval</source>
            <translation>Interval</translation>
        </message>
        <message>
            <source> s</source>
            <translation> s</translation>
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
        <name>PollingSettingsWidget</name>
        <message>
            <source>保存场景轮巡参数失败！</source>
            <translation>Failed to save preset playback parameters!</translation>
        </message>
    </context>
    <context>
        <name>AddInputGroupDialog</name>
        <message>
            <source>New Group</source>
            <translation>New Group</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Input Signal Group 1</source>
            <translation>Input Signal Group 1</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Add All</source>
            <translation>Add All</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>Remove All</translation>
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
        <name>AddInputGroupWidget</name>
        <message>
            <source>Input Signal Group</source>
            <translation>Input Signal Group</translation>
        </message>
        <message>
            <source>添加输入信号分组失败！</source>
            <translation>Save failed!</translation>
        </message>
        <message>
            <source>处理器中的文件 %1 已损坏，是否替换？</source>
            <translation>The file %1 stored on the processor is damaged. Replace it?</translation>
        </message>
    </context>
    <context>
        <name>AddInputClipDialog</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>X：</source>
            <translation>X:</translation>
        </message>
        <message>
            <source>Y：</source>
            <translation>Y:</translation>
        </message>
        <message>
            <source>宽：</source>
            <translation>Width:</translation>
        </message>
        <message>
            <source>高：</source>
            <translation>Height:</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>输入裁剪</source>
            <translation>Input Clip</translation>
        </message>
        <message>
            <source>裁剪</source>
            <translation>Clip</translation>
        </message>
    </context>
    <context>
        <name>AddInputClipWidget</name>
        <message>
            <source>保存输入信号裁剪方案失败！</source>
            <translation>Save failed!</translation>
        </message>
    </context>
    <context>
        <name>InputPreviewWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>上一页</source>
            <translation>Previous</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>下一页</source>
            <translation>Next</translation>
        </message>
    </context>
    <context>
        <name>MatrixWindow</name>
        <message>
            <source>关闭所有</source>
            <translation>Close all</translation>
        </message>
        <message>
            <source>一切所有</source>
            <translation>One to all</translation>
        </message>
        <message>
            <source>一一对应</source>
            <translation>One to one</translation>
        </message>
        <message>
            <source>保存场景</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>拼接设置</source>
            <translation>Video wall settings</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>切换信号源失败！</source>
            <translation>Switching signal source failed!</translation>
        </message>
        <message>
            <source>关闭输出信号失败！</source>
            <translation>Failed to close the output signal!</translation>
        </message>
        <message>
            <source>请选择信号源！</source>
            <translation>Please select a signal source!</translation>
        </message>
        <message>
            <source>一切所有失败！</source>
            <translation>One switch to all failed!</translation>
        </message>
        <message>
            <source>切换失败！</source>
            <translation>Switch failed!</translation>
        </message>
        <message>
            <source>保存场景失败！</source>
            <translation>Save failed!</translation>
        </message>
        <message>
            <source>调用场景失败！</source>
            <translation>Load preset failed!</translation>
        </message>
    </context>
    <context>
        <name>MatrixLeftWidget</name>
        <message>
            <source>Input Signal</source>
            <translation>Input Signal</translation>
        </message>
        <message>
            <source>Scene</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Scene Plans</source>
            <translation>Preset Playback</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>MatrixSceneWidget</name>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>调用场景</source>
            <translation>Load</translation>
        </message>
        <message>
            <source>删除场景</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>修改场景名称失败！</source>
            <translation>Failed to change preset name!</translation>
        </message>
        <message>
            <source>删除场景失败！</source>
            <translation>Failed to delete preset!</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>List Mode</source>
            <translation>List Mode</translation>
        </message>
        <message>
            <source>Icon Mode</source>
            <translation>Icon Mode</translation>
        </message>
    </context>
    <context>
        <name>MatrixPollingWidget</name>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>List Mode</source>
            <translation>List Mode</translation>
        </message>
        <message>
            <source>Icon Mode</source>
            <translation>Icon Mode</translation>
        </message>
        <message>
            <source>场景列表为空！</source>
            <translation>The preset list is empty!</translation>
        </message>
        <message>
            <source>开启场景轮巡失败！</source>
            <translation>Start preset playback failed!</translation>
        </message>
        <message>
            <source>停止场景轮巡失败！</source>
            <translation>Stop preset playback failed!</translation>
        </message>
    </context>
    <context>
        <name>MatrixPollingSettingsDialog</name>
        <message>
            <source>Polling Settings</source>
            <translation>Preset Playback Settings</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Add All</source>
            <translation>Add All</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>Remove All</translation>
        </message>
        <message>
            <source>Interval</source>
            <translation>Interval</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source> s</source>
            <translation> s</translation>
        </message>
    </context>
    <context>
        <name>MatrixPollingSettingsWidget</name>
        <message>
            <source>保存场景轮巡参数失败！</source>
            <translation>Failed to save preset playback parameters!</translation>
        </message>
    </context>
    <context>
        <name>MatrixSplicingConfigDialog</name>
        <message>
            <source>拼接设置</source>
            <translation>Video Wall Settings</translation>
        </message>
    </context>
    <context>
        <name>MatrixSplicingConfigWidget</name>
        <message>
            <source>行：</source>
            <translation>Row:</translation>
        </message>
        <message>
            <source>列：</source>
            <translation>Column:</translation>
        </message>
        <message>
            <source>保存拼接</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>取消拼接</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>设置失败！</source>
            <translation>Setup failed!</translation>
        </message>
    </context>
    <context>
        <name>AddScreenDialog</name>
        <message>
            <source>Screen Name</source>
            <translation>Screen Name</translation>
        </message>
        <message>
            <source>Screen Type</source>
            <translation>Screen Type</translation>
        </message>
        <message>
            <source>Row</source>
            <translation>Row</translation>
        </message>
        <message>
            <source>Col</source>
            <translation>Col</translation>
        </message>
        <message>
            <source>Edge settings</source>
            <translation>Edge settings</translation>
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
            <source>Resolution</source>
            <translation>Resolution</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>New Screen</source>
            <translation>New Screen</translation>
        </message>
    </context>
    <context>
        <name>AddScreenWidget</name>
        <message>
            <source>Screen name cannot be empty!</source>
            <translation>Screen name cannot be empty!</translation>
        </message>
    </context>
    <context>
        <name>CtrlCardSettingsWidget</name>
        <message>
            <source>硬件版本：</source>
            <translation>HD:</translation>
        </message>
        <message>
            <source>FPGA版本：</source>
            <translation>FPGA:</translation>
        </message>
        <message>
            <source>MCU版本：</source>
            <translation>MCU:</translation>
        </message>
        <message>
            <source>设备控制：</source>
            <translation>Control:</translation>
        </message>
        <message>
            <source>待机</source>
            <translation>Standby</translation>
        </message>
        <message>
            <source>前面板LCD显示设置</source>
            <translation>Front panel LCD display settings</translation>
        </message>
        <message>
            <source>第一行：</source>
            <translation>First line:</translation>
        </message>
        <message>
            <source>设置</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>第二行：</source>
            <translation>Second line:</translation>
        </message>
        <message>
            <source>网络设置</source>
            <translation>Network Settings</translation>
        </message>
        <message>
            <source>IP Address:</source>
            <translation>IP Address:</translation>
        </message>
        <message>
            <source>Subnet Mask:</source>
            <translation>Subnet Mask:</translation>
        </message>
        <message>
            <source>Gateway:</source>
            <translation>Gateway:</translation>
        </message>
        <message>
            <source>TCP Port:</source>
            <translation>TCP Port:</translation>
        </message>
        <message>
            <source>MAC:</source>
            <translation>MAC:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>获取网络配置失败！</source>
            <translation>Failed to get network parameters!</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
        <message>
            <source>进入待机模式失败！</source>
            <translation>Failed to enter standby mode!</translation>
        </message>
        <message>
            <source>设置失败！</source>
            <translation>Setup failed!</translation>
        </message>
        <message>
            <source>设置成功！</source>
            <translation>Setting succeeded!</translation>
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
        <name>DeviceWindow</name>
        <message>
            <source>Attribute</source>
            <translation>Attribute</translation>
        </message>
        <message>
            <source>获取数据失败！</source>
            <translation>Failed to get data!</translation>
        </message>
    </context>
    <context>
        <name>InputCardSettingsWidget</name>
        <message>
            <source>板卡类型：</source>
            <translation>Card Type:</translation>
        </message>
        <message>
            <source>分辨率：</source>
            <translation>Resolution:</translation>
        </message>
        <message>
            <source>硬件版本：</source>
            <translation>HD:</translation>
        </message>
        <message>
            <source>FPGA版本：</source>
            <translation>FPGA:</translation>
        </message>
        <message>
            <source>MCU版本：</source>
            <translation>MCU:</translation>
        </message>
        <message>
            <source>解码器版本：</source>
            <translation>Decoder:</translation>
        </message>
        <message>
            <source>名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>网络设置</source>
            <translation>Network Settings</translation>
        </message>
        <message>
            <source>IP Address:</source>
            <translation>IP Address:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>音频设置</source>
            <translation>Audio Setup</translation>
        </message>
        <message>
            <source>数字静音：</source>
            <translation>Mute-Digit:</translation>
        </message>
        <message>
            <source>数字音量：</source>
            <translation>Volume-Digit:</translation>
        </message>
        <message>
            <source>模拟静音：</source>
            <translation>Mute-Analog:</translation>
        </message>
        <message>
            <source>模拟音量：</source>
            <translation>Volume-Analog:</translation>
        </message>
        <message>
            <source>音频模式：</source>
            <translation>Audio Mode:</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>字幕设置</source>
            <translation>Set Logo Text</translation>
        </message>
        <message>
            <source>字幕内容：</source>
            <translation>Content:</translation>
        </message>
        <message>
            <source>当前字体：</source>
            <translation>Font:</translation>
        </message>
        <message>
            <source>选择字体</source>
            <translation>Font</translation>
        </message>
        <message>
            <source>上传</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>显示位置：</source>
            <translation>Position:</translation>
        </message>
        <message>
            <source>X：</source>
            <translation>X:</translation>
        </message>
        <message>
            <source>Y：</source>
            <translation>Y:</translation>
        </message>
        <message>
            <source>颜色设置：</source>
            <translation>Color:</translation>
        </message>
        <message>
            <source>前景色</source>
            <translation>ForegroundColor</translation>
        </message>
        <message>
            <source>背景色</source>
            <translation>BackgroundColor</translation>
        </message>
        <message>
            <source>透明</source>
            <translation>Transparent</translation>
        </message>
        <message>
            <source>是否显示：</source>
            <translation>Display:</translation>
        </message>
        <message>
            <source>应用</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>EDID设置</source>
            <translation>EDID Settings</translation>
        </message>
        <message>
            <source>选择EDID：</source>
            <translation>Select EDID:</translation>
        </message>
        <message>
            <source>无信号</source>
            <translation>No signal</translation>
        </message>
        <message>
            <source>默认</source>
            <translation>Default</translation>
        </message>
        <message>
            <source>模拟</source>
            <translation>Analog</translation>
        </message>
        <message>
            <source>数字</source>
            <translation>Digit</translation>
        </message>
        <message>
            <source>混音</source>
            <translation>Mix</translation>
        </message>
        <message>
            <source>字体：%1 | 大小：%2</source>
            <translation>Font: %1 | Size: %2</translation>
        </message>
        <message>
            <source>IP地址不正确！</source>
            <translation>The IP address is incorrect!</translation>
        </message>
        <message>
            <source>修改网络成功！</source>
            <translation>Network modification succeeded!</translation>
        </message>
        <message>
            <source>修改网络失败！</source>
            <translation>Failed to modify the network!</translation>
        </message>
        <message>
            <source>设置音频参数失败！</source>
            <translation>Failed to set audio parameters!</translation>
        </message>
        <message>
            <source>请填写字幕内容！</source>
            <translation>Please fill in the content!</translation>
        </message>
        <message>
            <source>字幕数据大小超越了存储空间！</source>
            <translation>Data size exceeds storage space!</translation>
        </message>
        <message>
            <source>关闭OSD失败！</source>
            <translation>Failed to turn off logo!</translation>
        </message>
        <message>
            <source>上传OSD失败！</source>
            <translation>Failed to upload logo!</translation>
        </message>
        <message>
            <source>请先上传字幕！</source>
            <translation>Please upload logo first!</translation>
        </message>
        <message>
            <source>设置OSD参数失败！</source>
            <translation>Failed to set logo parameters!</translation>
        </message>
        <message>
            <source>EDID学习失败！</source>
            <translation>EDID learning failed!</translation>
        </message>
        <message>
            <source>设置EDID失败！</source>
            <translation>Failed to set EDID!</translation>
        </message>
        <message>
            <source>设置EDID成功！</source>
            <translation>Setting EDID succeeded!</translation>
        </message>
    </context>
    <context>
        <name>OutputCardSettingsWidget</name>
        <message>
            <source>板卡类型：</source>
            <translation>Card Type:</translation>
        </message>
        <message>
            <source>硬件版本：</source>
            <translation>HD:</translation>
        </message>
        <message>
            <source>FPGA版本：</source>
            <translation>FPGA:</translation>
        </message>
        <message>
            <source>MCU版本：</source>
            <translation>MCU:</translation>
        </message>
        <message>
            <source>名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>输出模式：</source>
            <translation>Output mode:</translation>
        </message>
        <message>
            <source>输出设置</source>
            <translation>Output setting</translation>
        </message>
        <message>
            <source>输出开关：</source>
            <translation>Output switch:</translation>
        </message>
        <message>
            <source>开</source>
            <translation>On</translation>
        </message>
        <message>
            <source>关</source>
            <translation>Off</translation>
        </message>
        <message>
            <source>分辨率：</source>
            <translation>Resolution:</translation>
        </message>
        <message>
            <source>获取</source>
            <translation>Get</translation>
        </message>
        <message>
            <source>音频设置</source>
            <translation>Audio Setup</translation>
        </message>
        <message>
            <source>数字静音：</source>
            <translation>Mute-Digit:</translation>
        </message>
        <message>
            <source>模拟静音：</source>
            <translation>Mute-Analog:</translation>
        </message>
        <message>
            <source>Setting failed!</source>
            <translation>Setting failed!</translation>
        </message>
        <message>
            <source>设置音频参数失败！</source>
            <translation>Failed to set audio parameters!</translation>
        </message>
        <message>
            <source>打开输出成功！</source>
            <translation>Open output successfully!</translation>
        </message>
        <message>
            <source>打开输出失败！</source>
            <translation>Open output failed!</translation>
        </message>
        <message>
            <source>关闭输出成功！</source>
            <translation>Output closed successfully!</translation>
        </message>
        <message>
            <source>关闭输出失败！</source>
            <translation>Failed to close the output!</translation>
        </message>
        <message>
            <source>设置输出分辨率失败！</source>
            <translation>Failed to set the output resolution!</translation>
        </message>
        <message>
            <source>设置输出分辨率成功！</source>
            <translation>Successfully set the output resolution!</translation>
        </message>
        <message>
            <source>获取输出EDID失败！</source>
            <translation>Failed to get output EDID!</translation>
        </message>
        <message>
            <source>EDID文件(*.bin)</source>
            <translation>EDID file (*.bin)</translation>
        </message>
        <message>
            <source>导出EDID</source>
            <translation>Export EDID</translation>
        </message>
        <message>
            <source>打开文件失败！</source>
            <translation>Failed to open file!</translation>
        </message>
        <message>
            <source>导出输出EDID成功！</source>
            <translation>Export output EDID succeeded!</translation>
        </message>
        <message>
            <source>EDID：</source>
            <translation>EDID:</translation>
        </message>
    </context>
    <context>
        <name>ScreenWindowAttributWidget</name>
        <message>
            <source>大屏名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>大屏类型：</source>
            <translation>Screen Mode:</translation>
        </message>
        <message>
            <source>行：</source>
            <translation>Row:</translation>
        </message>
        <message>
            <source>列：</source>
            <translation>Column:</translation>
        </message>
        <message>
            <source>水平间隙：</source>
            <translation>H Spacing:</translation>
        </message>
        <message>
            <source>垂直间隙：</source>
            <translation>V Spacing:</translation>
        </message>
        <message>
            <source>分辨率：</source>
            <translation>Resolution:</translation>
        </message>
        <message>
            <source>应用</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>The name cannot be empty!</source>
            <translation>The name cannot be empty!</translation>
        </message>
        <message>
            <source>Failed to modify the name!</source>
            <translation>Failed to modify the name!</translation>
        </message>
    </context>
    <context>
        <name>SetScreenWindow</name>
        <message>
            <source>New Screen</source>
            <translation>New Screen</translation>
        </message>
        <message>
            <source>自动</source>
            <translation>Auto</translation>
        </message>
        <message>
            <source>清除</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>OutPuts</source>
            <translation>OutPuts</translation>
        </message>
        <message>
            <source>Attribute</source>
            <translation>Attribute</translation>
        </message>
        <message>
            <source>大屏配置，屏幕选中失败！</source>
            <translation>Check screen failed!</translation>
        </message>
        <message>
            <source>切换大屏失败！</source>
            <translation>Switch the screen failed!</translation>
        </message>
        <message>
            <source>The number of screen has reached the maximum!</source>
            <translation>The number of screen has reached the maximum!</translation>
        </message>
        <message>
            <source>Screen</source>
            <translation>Screen</translation>
        </message>
        <message>
            <source>保存大屏参数失败！</source>
            <translation>Save screen parameters failed!</translation>
        </message>
        <message>
            <source>该操作将会清除当前大屏所有配置，是否继续？</source>
            <translation>This operation will clear all the configurations of the current screen, do you want to continue?</translation>
        </message>
        <message>
            <source>该操作将会关闭大屏“%1”的%2个窗口，是否继续？</source>
            <translation>This operation will close the %2 window(s) of screen &quot;%1&quot;, do you want to continue?</translation>
        </message>
        <message>
            <source>该操作将会关闭大屏“%1”的%2个窗口和底图，是否继续？</source>
            <translation>This operation will close the %2 window(s) and the background image of screen &quot;%1&quot;, do you want to continue?</translation>
        </message>
        <message>
            <source>该操作将会关闭大屏“%1”的底图，是否继续？</source>
            <translation>This operation will close the background image of screen &quot;%1&quot;, do you want to continue?</translation>
        </message>
        <message>
            <source>清空场景失败！</source>
            <translation>Clear preset failed!</translation>
        </message>
        <message>
            <source>删除大屏失败！</source>
            <translation>Delete failed!</translation>
        </message>
        <message>
            <source>大屏配置，清空窗口失败！</source>
            <translation>Clear window failed!</translation>
        </message>
    </context>
    <context>
        <name>PortRename</name>
        <message>
            <source>The name cannot be empty!</source>
            <translation>The name cannot be empty!</translation>
        </message>
        <message>
            <source>Failed to modify the name!</source>
            <translation>Failed to modify the name!</translation>
        </message>
    </context>
    <context>
        <name>ScreenOSDDialog</name>
        <message>
            <source>大屏字幕设置</source>
            <translation>OSD Settings</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>字幕设置</source>
            <translation>Set OSD</translation>
        </message>
        <message>
            <source>当前字体：</source>
            <translation>Current Font:</translation>
        </message>
        <message>
            <source>选择字体</source>
            <translation>Font</translation>
        </message>
        <message>
            <source>上传</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>显示设置</source>
            <translation>Parameter settings</translation>
        </message>
        <message>
            <source>是否显示：</source>
            <translation>Display:</translation>
        </message>
        <message>
            <source>文字颜色：</source>
            <translation>Text color:</translation>
        </message>
        <message>
            <source>选择颜色</source>
            <translation>Choose color</translation>
        </message>
        <message>
            <source>背景透明：</source>
            <translation>Transparent:</translation>
        </message>
        <message>
            <source>背景颜色：</source>
            <translation>Background color:</translation>
        </message>
        <message>
            <source>速度：</source>
            <translation>Speed:</translation>
        </message>
        <message>
            <source>X：</source>
            <translation>X:</translation>
        </message>
        <message>
            <source>Y：</source>
            <translation>Y:</translation>
        </message>
        <message>
            <source>宽度：</source>
            <translation>Width:</translation>
        </message>
        <message>
            <source>高度：</source>
            <translation>Height:</translation>
        </message>
        <message>
            <source>方向：</source>
            <translation>Direction:</translation>
        </message>
        <message>
            <source>从右向左</source>
            <translation>Right to left</translation>
        </message>
        <message>
            <source>从左向右</source>
            <translation>Left to right</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
    </context>
    <context>
        <name>ScreenOSDWidget</name>
        <message>
            <source>字体：%1 | 大小：%2</source>
            <translation>Font: %1 | Size: %2</translation>
        </message>
        <message>
            <source>字体名称无效！</source>
            <translation>Invalid font name!</translation>
        </message>
        <message>
            <source>请先上传字幕！</source>
            <translation>Please upload OSD first!</translation>
        </message>
        <message>
            <source>关闭字幕失败！</source>
            <translation>Closing OSD failed!</translation>
        </message>
        <message>
            <source>上传字幕成功！</source>
            <translation>Upload OSD successfully!</translation>
        </message>
        <message>
            <source>请填写字幕内容！</source>
            <translation>Please fill in the OSD content!</translation>
        </message>
        <message>
            <source>字幕超出了大屏高度！</source>
            <translation>OSD exceed the height of screen!</translation>
        </message>
        <message>
            <source>字幕超出了最大宽度！</source>
            <translation>Exceeds maximum width!</translation>
        </message>
        <message>
            <source>字幕超出了最大高度！</source>
            <translation>Exceeds maximum height!</translation>
        </message>
        <message>
            <source>上传字幕失败！</source>
            <translation>Failed to upload OSD!</translation>
        </message>
        <message>
            <source>清除窗口失败！</source>
            <translation>Failed to clear window!</translation>
        </message>
        <message>
            <source>%1个窗口未能恢复！</source>
            <translation>%1 window(s) could not be restored!</translation>
        </message>
        <message>
            <source>开启底图失败！</source>
            <translation>Failed to open the BKG!</translation>
        </message>
        <message>
            <source>上传字幕成功，但有%1个窗口未能恢复！</source>
            <translation>OSD uploaded, but %1 window(s) could not be restored!</translation>
        </message>
    </context>
    <context>
        <name>ScreenBKGDialog</name>
        <message>
            <source>大屏底图设置</source>
            <translation>Screen background image settings</translation>
        </message>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>底图设置</source>
            <translation>Screen background image settings</translation>
        </message>
        <message>
            <source>浏览</source>
            <translation>Browse</translation>
        </message>
        <message>
            <source>应用</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>ScreenBKGWidget</name>
        <message>
            <source>打开</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>图片(*.png *.bmp *.jpg)</source>
            <translation>Pictures (*.png *.bmp *.jpg)</translation>
        </message>
        <message>
            <source>切图失败！</source>
            <translation>Failed to cut the picture!</translation>
        </message>
        <message>
            <source>请选择图片！</source>
            <translation>Please select the picture!</translation>
        </message>
        <message>
            <source>设置底图成功！</source>
            <translation>Setting the background image successfully!</translation>
        </message>
        <message>
            <source>设置底图失败！</source>
            <translation>Failed to set background image!</translation>
        </message>
        <message>
            <source>未上传底图的屏幕：%1</source>
            <translation>Screens without a background image: %1</translation>
        </message>
        <message>
            <source>设置底图成功，但有%1个窗口未能恢复！</source>
            <translation>Background image set, but %1 window(s) could not be restored!</translation>
        </message>
        <message>
            <source>%1个窗口未能恢复！</source>
            <translation>%1 window(s) could not be restored!</translation>
        </message>
        <message>
            <source>关闭大屏底图失败！</source>
            <translation>Closing the screen background image failed!</translation>
        </message>
        <message>
            <source>关闭底图成功！</source>
            <translation>Close background image successfully!</translation>
        </message>
    </context>
    <context>
        <name>EditWindowAttributWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>ChartsMode</name>
        <message>
            <source>Charts</source>
            <translation>Charts</translation>
        </message>
    </context>
    <context>
        <name>MenuMode</name>
        <message>
            <source>Tools</source>
            <translation>Tools</translation>
        </message>
        <message>
            <source>Action1</source>
            <translation>Action1</translation>
        </message>
        <message>
            <source>Action2</source>
            <translation>Action2</translation>
        </message>
        <message>
            <source>Action3</source>
            <translation>Action3</translation>
        </message>
        <message>
            <source>Action4</source>
            <translation>Action4</translation>
        </message>
        <message>
            <source>qcanpool menu mode</source>
            <translation>qcanpool menu mode</translation>
        </message>
    </context>
    <context>
        <name>SkinDialog</name>
        <message>
            <source>Change Skin Center</source>
            <translation>Change Skin Center</translation>
        </message>
        <message>
            <source>All page</source>
            <translation>All page</translation>
        </message>
        <message>
            <source>Window Style</source>
            <translation>Window Style</translation>
        </message>
        <message>
            <source>Classic Style</source>
            <translation>Classic Style</translation>
        </message>
        <message>
            <source>Merged Style</source>
            <translation>Merged Style</translation>
        </message>
        <message>
            <source>Dialog Style</source>
            <translation>Dialog Style</translation>
        </message>
        <message>
            <source>Theme:</source>
            <translation>Theme:</translation>
        </message>
        <message>
            <source>Style:</source>
            <translation>Style:</translation>
        </message>
    </context>
    <context>
        <name>VersionDialog</name>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>Node</source>
            <translation>Node</translation>
        </message>
        <message>
            <source>Software Version</source>
            <translation>Software Version</translation>
        </message>
    </context>
    <context>
        <name>ScreenControlProtocols</name>
        <message>
            <source>Skyworth大屏协议1</source>
            <translation>Skyworth large screen protocol 1</translation>
        </message>
        <message>
            <source>Skyworth大屏协议2</source>
            <translation>Skyworth large screen protocol 2</translation>
        </message>
        <message>
            <source>畅锐小屏监控协议</source>
            <translation>Changrui small monitor protocol</translation>
        </message>
        <message>
            <source>长虹拼接屏协议</source>
            <translation>Changhong video wall protocol</translation>
        </message>
        <message>
            <source>深圳博邦诚屏幕协议</source>
            <translation>Shenzhen Bobangcheng screen protocol</translation>
        </message>
        <message>
            <source>岚禾板卡控制协议</source>
            <translation>Lanhe board control protocol</translation>
        </message>
        <message>
            <source>王牌拼接开关机协议1</source>
            <translation>Wangpai video wall power protocol 1</translation>
        </message>
        <message>
            <source>王牌拼接开关机协议2</source>
            <translation>Wangpai video wall power protocol 2</translation>
        </message>
        <message>
            <source>巨洋DLP屏幕协议</source>
            <translation>Juyang DLP screen protocol</translation>
        </message>
        <message>
            <source>中兴力维电视拼接协议</source>
            <translation>Zhongxing Liwei TV wall protocol</translation>
        </message>
        <message>
            <source>VTRON LCD控制协议</source>
            <translation>VTRON LCD control protocol</translation>
        </message>
        <message>
            <source>宇视液晶屏协议1</source>
            <translation>Yushi LCD protocol 1</translation>
        </message>
        <message>
            <source>宇视液晶屏协议2</source>
            <translation>Yushi LCD protocol 2</translation>
        </message>
        <message>
            <source>中达/台达</source>
            <translation>Zhongda/Taida</translation>
        </message>
        <message>
            <source>三星460UX协议</source>
            <translation>Samsung 460UX protocol</translation>
        </message>
        <message>
            <source>AEBELL大屏协议</source>
            <translation>AEBELL large screen protocol</translation>
        </message>
        <message>
            <source>飞利浦大屏幕协议</source>
            <translation>Philips large screen protocol</translation>
        </message>
        <message>
            <source>三菱PH50系列大屏协议</source>
            <translation>Mitsubishi PH50 series large screen protocol</translation>
        </message>
        <message>
            <source>三菱Seventy系列大屏协议</source>
            <translation>Mitsubishi Seventy series large screen protocol</translation>
        </message>
        <message>
            <source>夏普PN-V601协议</source>
            <translation>Sharp PN-V601 protocol</translation>
        </message>
        <message>
            <source>CX DLP协议</source>
            <translation>CX DLP protocol</translation>
        </message>
        <message>
            <source>SBL拼接版协议</source>
            <translation>SBL video wall protocol</translation>
        </message>
        <message>
            <source>DH-LCD系列产品232协议</source>
            <translation>DH-LCD series RS-232 protocol</translation>
        </message>
        <message>
            <source>Super-A协议</source>
            <translation>Super-A protocol</translation>
        </message>
        <message>
            <source>Super-B协议</source>
            <translation>Super-B protocol</translation>
        </message>
        <message>
            <source>Super-C协议</source>
            <translation>Super-C protocol</translation>
        </message>
        <message>
            <source>LUX20协议</source>
            <translation>LUX20 protocol</translation>
        </message>
        <message>
            <source>Ke Shi DLV 1400协议</source>
            <translation>Ke Shi DLV 1400 protocol</translation>
        </message>
    </context>
    <context>
        <name>DetailedResolutionClass</name>
        <message>
            <source>lines</source>
            <translation>lines</translation>
        </message>
    </context>
</TS>
