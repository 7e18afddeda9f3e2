<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
