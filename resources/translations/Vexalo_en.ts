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
    <message>
        <source>Microsoft Word</source>
        <translation>Microsoft Word</translation>
    </message>
    <message>
        <source>WPS 文字</source>
        <translation>WPS Writer</translation>
    </message>
    <message>
        <source>要比较的文档不存在。</source>
        <translation>The document to compare does not exist.</translation>
    </message>
    <message>
        <source>COM 初始化失败（0x%1）。</source>
        <translation>COM initialisation failed (0x%1).</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>未检测到可用的 Office 程序。
请安装 Microsoft Word 或 WPS Office。</source>
        <translation>No usable Office program was found.
Please install Microsoft Word or WPS Office.</translation>
    </message>
    <message>
        <source>文档比较失败：
%1</source>
        <translation>Document comparison failed:
%1</translation>
    </message>
    <message>
        <source>无法访问文档集合。</source>
        <translation>Cannot access the document collection.</translation>
    </message>
    <message>
        <source>无法关闭该程序的宏，可能含宏的文档（.docm、.doc）未打开。</source>
        <translation>Macros could not be switched off in this program, so documents that may contain macros (.docm, .doc) were not opened.</translation>
    </message>
    <message>
        <source>该程序不支持自动比较文档。</source>
        <translation>This program does not support automatic document comparison.</translation>
    </message>
    <message>
        <source>无法打开文档。</source>
        <translation>Cannot open the document.</translation>
    </message>
    <message>
        <source>Vexalo</source>
        <translation>Vexalo</translation>
    </message>
</context>
<context>
    <name>vexalo::MainWindow</name>
    <message>
        <source>Vexalo</source>
        <translation>Vexalo</translation>
    </message>
</context>
<context>
    <name>vexalo::Prompts</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>vexalo::ImageCompareView</name>
    <message>
        <source>图像太大，无法比较：%1（%2×%3）</source>
        <translation>图像太大，无法比较：%1（%2×%3）</translation>
    </message>
    <message>
        <source>无法读取图像：%1
%2</source>
        <translation>无法读取图像：%1
%2</translation>
    </message>
    <message>
        <source>请选择两张图像进行比较
支持 PNG / JPEG / BMP / GIF / TIFF / WebP / SVG</source>
        <translation>请选择两张图像进行比较
支持 PNG / JPEG / BMP / GIF / TIFF / WebP / SVG</translation>
    </message>
    <message>
        <source>（该侧无图像）</source>
        <translation>（该侧无图像）</translation>
    </message>
    <message>
        <source>左</source>
        <translation>左</translation>
    </message>
    <message>
        <source>右</source>
        <translation>右</translation>
    </message>
    <message>
        <source>坐标 (%1, %2)    左: %3    右: %4</source>
        <translation>坐标 (%1, %2)    左: %3    右: %4</translation>
    </message>
    <message>
        <source>    像素不同（差值 %1）</source>
        <translation>    像素不同（差值 %1）</translation>
    </message>
</context>
<context>
    <name>vexalo::ImageCompareWidget</name>
    <message>
        <source>左侧图像路径</source>
        <translation>左侧图像路径</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>⇄</source>
        <translation>⇄</translation>
    </message>
    <message>
        <source>交换左右</source>
        <translation>交换左右</translation>
    </message>
    <message>
        <source>右侧图像路径</source>
        <translation>右侧图像路径</translation>
    </message>
    <message>
        <source>重新对比</source>
        <translation>重新对比</translation>
    </message>
    <message>
        <source>并排显示</source>
        <translation>并排显示</translation>
    </message>
    <message>
        <source>差异高亮</source>
        <translation>差异高亮</translation>
    </message>
    <message>
        <source>像素差值小于该阈值的视为相同（0 表示严格比较）</source>
        <translation>像素差值小于该阈值的视为相同（0 表示严格比较）</translation>
    </message>
    <message>
        <source>适应窗口</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>▲ 上一处差异</source>
        <translation>▲ 上一处差异</translation>
    </message>
    <message>
        <source>定位到上一处差异区域（橙色框为当前处）</source>
        <translation>定位到上一处差异区域（橙色框为当前处）</translation>
    </message>
    <message>
        <source>▼ 下一处差异</source>
        <translation>▼ 下一处差异</translation>
    </message>
    <message>
        <source>定位到下一处差异区域（橙色框为当前处）</source>
        <translation>定位到下一处差异区域（橙色框为当前处）</translation>
    </message>
    <message>
        <source>模式:</source>
        <translation>模式:</translation>
    </message>
    <message>
        <source>容差:</source>
        <translation>容差:</translation>
    </message>
    <message>
        <source>图像比较</source>
        <translation>图像比较</translation>
    </message>
    <message>
        <source>请填写左右两侧的图像文件。</source>
        <translation>请填写左右两侧的图像文件。</translation>
    </message>
    <message>
        <source>路径无效</source>
        <translation>路径无效</translation>
    </message>
    <message>
        <source>左侧文件不存在：
%1</source>
        <translation>左侧文件不存在：
%1</translation>
    </message>
    <message>
        <source>右侧文件不存在：
%1</source>
        <translation>右侧文件不存在：
%1</translation>
    </message>
    <message>
        <source>图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;所有文件 (*)</source>
        <translation>图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;所有文件 (*)</translation>
    </message>
    <message>
        <source>选择左侧图像</source>
        <translation>选择左侧图像</translation>
    </message>
    <message>
        <source>选择右侧图像</source>
        <translation>选择右侧图像</translation>
    </message>
    <message>
        <source>缩放 %1%</source>
        <translation>缩放 %1%</translation>
    </message>
    <message>
        <source>尚未加载图像</source>
        <translation>尚未加载图像</translation>
    </message>
    <message>
        <source>左 %1×%2 · 右 %3×%4</source>
        <translation>左 %1×%2 · 右 %3×%4</translation>
    </message>
    <message>
        <source> · 不同像素 %1 / %2（%3%）</source>
        <translation> · 不同像素 %1 / %2（%3%）</translation>
    </message>
    <message>
        <source> · 差异区域 %1 处</source>
        <translation> · 差异区域 %1 处</translation>
    </message>
    <message>
        <source>（第 %1/%2 处）</source>
        <translation>（第 %1/%2 处）</translation>
    </message>
    <message>
        <source> · 尺寸不同，仅比较重叠区域</source>
        <translation> · 尺寸不同，仅比较重叠区域</translation>
    </message>
    <message>
        <source> · 红框=差异  橙框=当前处</source>
        <translation> · 红框=差异  橙框=当前处</translation>
    </message>
</context>
</TS>
