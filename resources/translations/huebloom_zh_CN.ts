<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>hb::app::ChangeColorSchemeScene</name>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
</context>
<context>
    <name>hb::app::ChangeLanguageScene</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
</context>
<context>
    <name>hb::app::OpenSourceScene</name>
    <message>
        <source>Open Source</source>
        <translation>开源许可</translation>
    </message>
</context>
<context>
    <name>hb::app::SettingsScene</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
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
    <name>hb::router::Redirect</name>
    <message>
        <source>Navigating...</source>
        <translation>正在跳转...</translation>
    </message>
</context>
</TS>
