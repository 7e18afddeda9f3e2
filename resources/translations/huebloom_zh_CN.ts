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
