<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>hb::application::AppSettingsPage</name>
    <message>
        <source>%1 Settings</source>
        <translation>%1 设置</translation>
    </message>
    <message>
        <source>Photo Library Access</source>
        <translation>照片库访问权限</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Full Access</source>
        <translation>完全访问</translation>
    </message>
    <message>
        <source>The app has not asked for access yet.</source>
        <translation>应用尚未请求访问权限。</translation>
    </message>
    <message>
        <source>Access to the photo library is restricted on this device.</source>
        <translation>此设备限制了对照片库的访问。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Pictures are saved in this folder:</source>
        <translation>图片保存在此文件夹中：</translation>
    </message>
</context>
<context>
    <name>hb::browser::GradientCardView</name>
    <message>
        <source>No. %lld  </source>
        <translation>第 %lld 号  </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>Save success</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Unlike</source>
        <translation>取消喜欢</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>喜欢</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Save image</source>
        <translation>保存图片</translation>
    </message>
</context>
<context>
    <name>hb::browser::GradientTypeView</name>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
<context>
    <name>hb::browser::MenuView</name>
    <message>
        <source>Item size: %1</source>
        <translation>尺寸：%1</translation>
    </message>
    <message>
        <source>Only show likes</source>
        <translation>只显示喜欢</translation>
    </message>
    <message>
        <source>Item size</source>
        <translation>尺寸</translation>
    </message>
</context>
<context>
    <name>hb::browser::NaviView</name>
    <message>
        <source>Huebloom</source>
        <translation>Huebloom</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Settings (Ctrl+,)</source>
        <translation>设置 (Ctrl+,)</translation>
    </message>
</context>
<context>
    <name>hb::browser::ReportedError</name>
    <message>
        <source>The operation couldn’t be completed. (%1 error %2.)</source>
        <translation>无法完成操作。（%1 错误 %2。）</translation>
    </message>
</context>
<context>
    <name>hb::controls::BackButton</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Back (Ctrl+B)</source>
        <translation>返回 (Ctrl+B)</translation>
    </message>
</context>
<context>
    <name>hb::photos::PhotoLibrary</name>
    <message>
        <source>Photos</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>“%1” Would Like to Add to Your Photos</source>
        <translation>“%1”想要添加到你的照片</translation>
    </message>
    <message>
        <source>Don’t Allow</source>
        <translation>不允许</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>The picture could not be saved because the disk is full.</source>
        <translation>磁盘已满，无法保存图片。</translation>
    </message>
    <message>
        <source>The picture could not be saved because the folder “%1” could not be created (%2).</source>
        <translation>无法创建文件夹“%1”，图片未能保存（%2）。</translation>
    </message>
    <message>
        <source>The picture could not be saved because the folder “%1” cannot be written to.</source>
        <translation>无法写入文件夹“%1”，图片未能保存。</translation>
    </message>
    <message>
        <source>The picture could not be saved in the folder “%1” (%2).</source>
        <translation>图片未能保存到文件夹“%1”中（%2）。</translation>
    </message>
    <message>
        <source>The picture could not be saved because it is empty.</source>
        <translation>图片为空，无法保存。</translation>
    </message>
    <message>
        <source>The picture could not be saved (%1).</source>
        <translation>图片未能保存（%1）。</translation>
    </message>
    <message>
        <source>Pictures will be saved in this folder:</source>
        <translation>图片将保存在此文件夹中：</translation>
    </message>
</context>
<context>
    <name>hb::router::Redirect</name>
    <message>
        <source>Navigating...</source>
        <translation>正在跳转...</translation>
    </message>
</context>
<context>
    <name>hb::settings::ChangeColorSchemeScene</name>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Follow system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
</context>
<context>
    <name>hb::settings::ChangeLanguageScene</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Follow system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
</context>
<context>
    <name>hb::settings::OpenSourceScene</name>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>开源许可</translation>
    </message>
    <message>
        <source>: </source>
        <translation>：</translation>
    </message>
</context>
<context>
    <name>hb::settings::PickerRow</name>
    <message>
        <source>Selected</source>
        <translation>已选中</translation>
    </message>
</context>
<context>
    <name>hb::settings::SettingsScene</name>
    <message>
        <source>%1(%2)</source>
        <translation>%1(%2)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Review on App Store</source>
        <translation>在应用商店中评价</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>开源许可</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Haptic Feedback</source>
        <translation>触感反馈</translation>
    </message>
    <message>
        <source>App Version</source>
        <translation>应用版本</translation>
    </message>
</context>
</TS>
