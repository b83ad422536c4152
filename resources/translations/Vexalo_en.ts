<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>Vexalo - 跨平台文件/文件夹对比工具
用法:
  vexalo                              启动 GUI
  vexalo &lt;left&gt; &lt;right&gt;               直接对比两文件/目录
  vexalo --script script.txt          静默执行脚本</source>
        <translation>Vexalo - cross-platform file/folder comparison tool
Usage:
  vexalo                              start the GUI
  vexalo &lt;left&gt; &lt;right&gt;               compare two files/folders
  vexalo --script script.txt          run a script silently</translation>
    </message>
    <message>
        <source>静默执行脚本文件</source>
        <translation>Run a script file silently</translation>
    </message>
    <message>
        <source>script.txt</source>
        <translation>script.txt</translation>
    </message>
    <message>
        <source>命令行模式（不启动 GUI）</source>
        <translation>Command-line mode (no GUI)</translation>
    </message>
    <message>
        <source>记录为左侧文件/目录（供右键菜单比较）</source>
        <translation>Remember as the left file/folder (for context-menu comparison)</translation>
    </message>
    <message>
        <source>path</source>
        <translation>path</translation>
    </message>
    <message>
        <source>与已记录的左侧文件/目录比较</source>
        <translation>Compare with the remembered left file/folder</translation>
    </message>
    <message>
        <source>打开文件夹同步会话（配合两个目录参数）</source>
        <translation>Open a folder-sync session (with two folder arguments)</translation>
    </message>
    <message>
        <source>生成补丁</source>
        <translation>Create patch</translation>
    </message>
    <message>
        <source>缺少 %1 参数。</source>
        <translation>The %1 option is missing.</translation>
    </message>
    <message>
        <source>无法记录左侧文件/目录: 设置文件 %1 不可写入</source>
        <translation>Cannot remember the left file/folder: the settings file %1 cannot be written</translation>
    </message>
    <message>
        <source>打开补丁文件</source>
        <translation>Open patch file</translation>
    </message>
    <message>
        <source>补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)</source>
        <translation>Patch files (*.diff *.patch *.dif);;All files (*.*)</translation>
    </message>
    <message>
        <source>三方合并</source>
        <translation>Three-way merge</translation>
    </message>
    <message>
        <source>缺少 /theirs 或 /merged 参数，已打开 base ↔ mine 的两路比较。</source>
        <translation>The /theirs or /merged argument is missing; opened a two-way comparison of base ↔ mine.</translation>
    </message>
    <message>
        <source>无法比较</source>
        <translation>Cannot compare</translation>
    </message>
    <message>
        <source>没有可用的左侧文件/目录。
请先在资源管理器中右键选择「作为左侧文件用于比较」。</source>
        <translation>No left file/folder is available.
First right-click one in the file manager and choose "Use as left side for comparison".</translation>
    </message>
    <message>
        <source>类型不匹配</source>
        <translation>Type mismatch</translation>
    </message>
    <message>
        <source>目录只能与目录比较，文件只能与文件比较。

左侧：%1
右侧：%2</source>
        <translation>A folder can only be compared with a folder, and a file only with a file.

Left: %1
Right: %2</translation>
    </message>
    <message>
        <source>此版本尚不支持 TortoiseSVN / TortoiseGit 比较工具集成。</source>
        <translation>This version does not support the TortoiseSVN / TortoiseGit viewer integration yet.</translation>
    </message>
</context>
<context>
    <name>vexalo::MainWindow</name>
    <message>
        <source>Vexalo</source>
        <translation>Vexalo</translation>
    </message>
</context>
</TS>
