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
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>文件不存在：%1</source>
        <translation>文件不存在：%1</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>Cannot read file</translation>
    </message>
    <message>
        <source>文件超过 512 KB，未展开内容</source>
        <translation>File exceeds 512 KB; content not expanded</translation>
    </message>
    <message>
        <source>二进制文件，未展开内容</source>
        <translation>Binary file; content not expanded</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>相同</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>属性相同</source>
        <translation>Metadata same</translation>
    </message>
    <message>
        <source>相似</source>
        <translation>Similar</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>仅左侧</source>
        <translation>Left only</translation>
    </message>
    <message>
        <source>仅右侧</source>
        <translation>Right only</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>已过滤</source>
        <translation>Filtered</translation>
    </message>
    <message>
        <source>未比较</source>
        <translation>Not compared</translation>
    </message>
    <message>
        <source>左侧：%1；</source>
        <translation>Left: %1;</translation>
    </message>
    <message>
        <source>右侧：%1</source>
        <translation>Right: %1</translation>
    </message>
    <message>
        <source>（未指定）</source>
        <translation>(not specified)</translation>
    </message>
    <message>
        <source>未检测到 TortoiseSVN 或 TortoiseGit 安装。</source>
        <translation>TortoiseSVN or TortoiseGit was not found.</translation>
    </message>
    <message>
        <source>未找到 %1，请确认它与 Vexalo.exe 在同一目录。</source>
        <translation>%1 was not found. Make sure it is in the same folder as Vexalo.exe.</translation>
    </message>
    <message>
        <source>%1 内容为空。</source>
        <translation>%1 is empty.</translation>
    </message>
    <message>
        <source>%1 不是 Vexalo 启动器。</source>
        <translation>%1 is not the Vexalo launcher.</translation>
    </message>
    <message>
        <source>已替换（跳过）：%1</source>
        <translation>Already replaced (skipped): %1</translation>
    </message>
    <message>
        <source>备份失败：%1</source>
        <translation>Backup failed: %1</translation>
    </message>
    <message>
        <source>已替换：%1
  备份：%2</source>
        <translation>Replaced: %1
  Backup: %2</translation>
    </message>
    <message>
        <source>替换失败：%1（%2）</source>
        <translation>Replacing failed: %1 (%2)</translation>
    </message>
    <message>
        <source>找不到备份，无法恢复：%1</source>
        <translation>No backup found, cannot restore: %1</translation>
    </message>
    <message>
        <source>跳过（当前不是 Vexalo 启动器）：%1</source>
        <translation>Skipped (not the Vexalo launcher now): %1</translation>
    </message>
    <message>
        <source>读取备份失败：%1</source>
        <translation>Reading the backup failed: %1</translation>
    </message>
    <message>
        <source>备份本身是 Vexalo 启动器，未恢复：%1</source>
        <translation>The backup is itself the Vexalo launcher, not restored: %1</translation>
    </message>
    <message>
        <source>已恢复：%1</source>
        <translation>Restored: %1</translation>
    </message>
    <message>
        <source>恢复失败：%1（%2）</source>
        <translation>Restoring failed: %1 (%2)</translation>
    </message>
    <message>
        <source>写入 VexaloPath.txt 失败：%1（%2）</source>
        <translation>Writing VexaloPath.txt failed: %1 (%2)</translation>
    </message>
    <message>
        <source>未找到可替换的 Tortoise 比较工具程序。</source>
        <translation>No Tortoise comparison program to replace was found.</translation>
    </message>
    <message>
        <source>没有需要恢复的 Tortoise 比较工具程序。</source>
        <translation>No Tortoise comparison program needs restoring.</translation>
    </message>
    <message>
        <source>已取消管理员权限请求。</source>
        <translation>The request for administrator rights was cancelled.</translation>
    </message>
    <message>
        <source>无法以管理员身份执行操作（错误码 %1）。</source>
        <translation>Could not run the operation as administrator (error code %1).</translation>
    </message>
    <message>
        <source>管理员操作在 %1 秒内没有结束，已终止。</source>
        <translation>The administrator operation did not end within %1 seconds and was stopped.</translation>
    </message>
    <message>
        <source>管理员操作未返回结果（返回码 %1）。</source>
        <translation>The administrator operation returned no result (return code %1).</translation>
    </message>
    <message>
        <source>管理员操作失败（返回码 %1）。</source>
        <translation>The administrator operation failed (return code %1).</translation>
    </message>
    <message>
        <source>未找到 %1。
请确认外壳扩展 DLL 与主程序在同一目录。</source>
        <translation>%1 was not found.
Make sure the shell extension DLL is in the same folder as the main program.</translation>
    </message>
    <message>
        <source>regsvr32 执行失败（返回码 %1）。</source>
        <translation>regsvr32 failed (return code %1).</translation>
    </message>
    <message>
        <source>结果文件不在本用户的临时目录中，操作未执行：%1</source>
        <translation>The result file is not in this user's temporary folder; nothing was done: %1</translation>
    </message>
</context>
<context>
    <name>vexalo::MainWindow</name>
    <message>
        <source>Vexalo</source>
        <translation>Vexalo</translation>
    </message>
    <message>
        <source>Vexalo %1 已启动</source>
        <translation>Vexalo %1 started</translation>
    </message>
    <message>
        <source>合并: </source>
        <translation>Merge: </translation>
    </message>
    <message>
        <source>就绪 — 拖拽文件/文件夹到窗口开始对比</source>
        <translation>Ready — drag files/folders onto the window to start comparing</translation>
    </message>
    <message>
        <source>已清空历史会话记录</source>
        <translation>Recent session history cleared</translation>
    </message>
    <message>
        <source>欢迎</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>🏠 欢迎</source>
        <translation>🏠 Welcome</translation>
    </message>
    <message>
        <source>Vexalo 会话 (*.vxlsession)</source>
        <translation>Vexalo session (*.vxlsession)</translation>
    </message>
    <message>
        <source>Vexalo 会话 (*.vxlsession);;所有文件 (*)</source>
        <translation>Vexalo session (*.vxlsession);;All files (*)</translation>
    </message>
    <message>
        <source>会话已保存: %1</source>
        <translation>Session saved: %1</translation>
    </message>
    <message>
        <source>保存会话</source>
        <translation>Save session</translation>
    </message>
    <message>
        <source>保存会话: %1</source>
        <translation>Save session: %1</translation>
    </message>
    <message>
        <source>保存快照</source>
        <translation>Save snapshot</translation>
    </message>
    <message>
        <source>已切换到已打开的比较：%1 ↔ %2</source>
        <translation>Switched to the open comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>已打开会话: %1</source>
        <translation>Session opened: %1</translation>
    </message>
    <message>
        <source>快照</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>快照功能仅支持文件夹对比会话</source>
        <translation>Snapshots are only supported for folder comparison sessions</translation>
    </message>
    <message>
        <source>快照已保存: %1</source>
        <translation>Snapshot saved: %1</translation>
    </message>
    <message>
        <source>快照已保存到:
%1</source>
        <translation>Snapshot saved to:
%1</translation>
    </message>
    <message>
        <source>快照文件 (*.snapshot);;CSV (*.csv)</source>
        <translation>Snapshot files (*.snapshot);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>打开会话</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>打开会话: %1</source>
        <translation>Open session: %1</translation>
    </message>
    <message>
        <source>无法打开：路径不存在 — %1</source>
        <translation>Cannot open: the path does not exist — %1</translation>
    </message>
    <message>
        <source>没有可保存的对比会话</source>
        <translation>No comparison session to save</translation>
    </message>
    <message>
        <source>请先打开一个文件夹对比会话</source>
        <translation>Please open a folder comparison session first</translation>
    </message>
    <message>
        <source>路径不存在：%1</source>
        <translation>Path does not exist: %1</translation>
    </message>
    <message>
        <source>路径中含有分隔符“|”或换行符，无法保存到会话文件：
%1</source>
        <translation>The path contains the separator "|" or a line break and cannot be saved in a session file:
%1</translation>
    </message>
    <message>
        <source>报告已导出: %1</source>
        <translation>Report exported: %1</translation>
    </message>
    <message>
        <source>导出报告: %1</source>
        <translation>Export report: %1</translation>
    </message>
    <message>
        <source>Vexalo - %1</source>
        <translation>Vexalo - %1</translation>
    </message>
    <message>
        <source>在线文档</source>
        <translation>Online documentation</translation>
    </message>
    <message>
        <source>未找到帮助文档。
请确认程序目录下存在 help/index.html。</source>
        <translation>The help page was not found.
Please make sure help/index.html exists in the program folder.</translation>
    </message>
    <message>
        <source>关于 Vexalo</source>
        <translation>About Vexalo</translation>
    </message>
    <message>
        <source>跨平台文件/文件夹对比工具</source>
        <translation>Cross-platform file/folder comparison tool</translation>
    </message>
    <message>
        <source>支持平台：Windows x64 / Linux x86_64 / Linux arm64</source>
        <translation>Platforms: Windows x64 / Linux x86_64 / Linux arm64</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>当前已是最新版本 v1.0

后续版本将支持更丰富的比较引擎（Hex / Table / Picture）。</source>
        <translation>This is already the latest version v1.0

Future versions will support more comparison engines (Hex / Table / Picture).</translation>
    </message>
    <message>
        <source>已用 Word/WPS 打开比较：%1 ↔ %2</source>
        <translation>Opened with Word/WPS: %1 ↔ %2</translation>
    </message>
    <message>
        <source>Word/WPS 比较: %1 ↔ %2</source>
        <translation>Word/WPS comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>Word/WPS 比较</source>
        <translation>Word/WPS comparison</translation>
    </message>
    <message>
        <source>%1

将改用提取文本比较。</source>
        <translation>%1

Extracted-text comparison will be used instead.</translation>
    </message>
    <message>
        <source>二进制文件</source>
        <translation>Binary file</translation>
    </message>
    <message>
        <source>检测到二进制文件：
%1

请选择比较方式：</source>
        <translation>Binary file detected:
%1

Choose a comparison method:</translation>
    </message>
    <message>
        <source>十六进制比较</source>
        <translation>Hexadecimal comparison</translation>
    </message>
    <message>
        <source>纯文本比较</source>
        <translation>Plain text comparison</translation>
    </message>
    <message>
        <source>打开文本对比: %1 ↔ %2</source>
        <translation>Open text comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>文件夹对比：%1 ↔ %2（点击「开始比较」开始）</source>
        <translation>Folder comparison: %1 ↔ %2 (click "Start comparison" to begin)</translation>
    </message>
    <message>
        <source>打开文件夹对比: %1 ↔ %2</source>
        <translation>Open folder comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>图像: %1 ↔ %2</source>
        <translation>Image: %1 ↔ %2</translation>
    </message>
    <message>
        <source>图像比较：%1 ↔ %2</source>
        <translation>Image comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>打开图像比较: %1 ↔ %2</source>
        <translation>Open image comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>表格: %1 ↔ %2</source>
        <translation>Table: %1 ↔ %2</translation>
    </message>
    <message>
        <source>表格比较：%1 ↔ %2</source>
        <translation>Table comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>打开表格比较: %1 ↔ %2</source>
        <translation>Open table comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>同步: %1 ↔ %2</source>
        <translation>Sync: %1 ↔ %2</translation>
    </message>
    <message>
        <source>文件夹同步：%1 ↔ %2</source>
        <translation>Folder sync: %1 ↔ %2</translation>
    </message>
    <message>
        <source>文件夹同步: %1 ↔ %2</source>
        <translation>Folder sync: %1 ↔ %2</translation>
    </message>
    <message>
        <source>图片合并</source>
        <translation>Image merge</translation>
    </message>
    <message>
        <source>当前版本尚不支持图片三方合并，已打开 base ↔ mine 的图片比较。</source>
        <translation>Three-way merging of images is not supported yet; the base ↔ mine image comparison was opened instead.</translation>
    </message>
    <message>
        <source>合并: %1 - %2</source>
        <translation>Merge: %1 - %2</translation>
    </message>
    <message>
        <source>补丁文件：%1</source>
        <translation>Patch file: %1</translation>
    </message>
    <message>
        <source>打开补丁文件: %1</source>
        <translation>Open patch file: %1</translation>
    </message>
    <message>
        <source>关闭此会话</source>
        <translation>Close this session</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>file</translation>
    </message>
    <message>
        <source>类型不匹配</source>
        <translation>Type mismatch</translation>
    </message>
    <message>
        <source>pending tab 是 %1 对比，但你拖入了 %2</source>
        <translation>The pending tab is a %1 comparison, but you dropped a %2</translation>
    </message>
    <message>
        <source>目录只能与目录比较，文件只能与文件比较。

左侧：%1
右侧：%2</source>
        <translation>Folders can only be compared with folders, and files with files.

Left: %1
Right: %2</translation>
    </message>
    <message>
        <source>已拖入 %1，等待拖入右侧 %2 ...</source>
        <translation>Dropped %1; waiting for the right %2 ...</translation>
    </message>
    <message>
        <source>half-open pending: %1</source>
        <translation>half-open pending: %1</translation>
    </message>
    <message>
        <source>补齐右侧: %1</source>
        <translation>Filled right side: %1</translation>
    </message>
    <message>
        <source>对比已开始</source>
        <translation>Comparison started</translation>
    </message>
    <message>
        <source>pending tab 已关闭</source>
        <translation>Pending tab closed</translation>
    </message>
    <message>
        <source>关闭会话 Tab #%1</source>
        <translation>Close session tab #%1</translation>
    </message>
    <message>
        <source>（未指定）</source>
        <translation>(not specified)</translation>
    </message>
    <message>
        <source>文档: %1</source>
        <translation>Document: %1</translation>
    </message>
    <message>
        <source>十六进制: %1</source>
        <translation>Hex: %1</translation>
    </message>
    <message>
        <source> 算法:</source>
        <translation> Algorithm:</translation>
    </message>
    <message>
        <source>Myers</source>
        <translation>Myers</translation>
    </message>
    <message>
        <source>Patience</source>
        <translation>Patience</translation>
    </message>
    <message>
        <source>上一个书签	Shift+F2</source>
        <translation>Previous bookmark	Shift+F2</translation>
    </message>
    <message>
        <source>上一处</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>上一处差异</source>
        <translation>Previous difference</translation>
    </message>
    <message>
        <source>上下布局</source>
        <translation>Stacked layout</translation>
    </message>
    <message>
        <source>下一个书签	F2</source>
        <translation>Next bookmark	F2</translation>
    </message>
    <message>
        <source>下一处</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>下一处差异</source>
        <translation>Next difference</translation>
    </message>
    <message>
        <source>主工具栏</source>
        <translation>Main toolbar</translation>
    </message>
    <message>
        <source>主题</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>书签</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>从文件重新加载</source>
        <translation>Reload from files</translation>
    </message>
    <message>
        <source>代码文件按语言着色；差异高亮始终优先</source>
        <translation>Colorize code files by language; difference highlighting always wins</translation>
    </message>
    <message>
        <source>代码文件按语言着色；差异高亮始终优先显示</source>
        <translation>Colorize code files by language; difference highlighting always takes priority</translation>
    </message>
    <message>
        <source>以 · 显示普通空格</source>
        <translation>Show regular spaces as ·</translation>
    </message>
    <message>
        <source>以 → 显示制表符</source>
        <translation>Show tab characters as →</translation>
    </message>
    <message>
        <source>会话(&amp;S)</source>
        <translation>&amp;Session</translation>
    </message>
    <message>
        <source>保存会话...</source>
        <translation>Save session...</translation>
    </message>
    <message>
        <source>保存右</source>
        <translation>Save right</translation>
    </message>
    <message>
        <source>保存左</source>
        <translation>Save left</translation>
    </message>
    <message>
        <source>保留当前文本</source>
        <translation>Keep current text</translation>
    </message>
    <message>
        <source>偏好设置...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>全屏显示（F11 切换，Esc 退出）</source>
        <translation>Full screen (F11 to toggle, Esc to exit)</translation>
    </message>
    <message>
        <source>切换主题: %1</source>
        <translation>Theme changed: %1</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>双栏并排布局</source>
        <translation>Side-by-side layout</translation>
    </message>
    <message>
        <source>取消注册 %1 右键菜单</source>
        <translation>Unregister %1 context menu</translation>
    </message>
    <message>
        <source>图像对比</source>
        <translation>Image comparison</translation>
    </message>
    <message>
        <source>图像对比...</source>
        <translation>Image comparison...</translation>
    </message>
    <message>
        <source>图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;所有文件 (*)</source>
        <translation>Image files (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;All files (*)</translation>
    </message>
    <message>
        <source>图像查重（从目录查找）...</source>
        <translation>Duplicate images (search a folder)...</translation>
    </message>
    <message>
        <source>在 CRLF 行尾显示 ␍</source>
        <translation>Show ␍ at CRLF line endings</translation>
    </message>
    <message>
        <source>在行尾显示 ¶</source>
        <translation>Show ¶ at the end of lines</translation>
    </message>
    <message>
        <source>多文件内容查重...</source>
        <translation>Duplicate content across files...</translation>
    </message>
    <message>
        <source>导出 HTML 报告...</source>
        <translation>Export HTML report...</translation>
    </message>
    <message>
        <source>导出补丁</source>
        <translation>Export patch</translation>
    </message>
    <message>
        <source>导出补丁...</source>
        <translation>Export patch...</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>左侧整文件概览列，点击可跳转</source>
        <translation>Whole-file overview column on the left; click to jump</translation>
    </message>
    <message>
        <source>已导出补丁：%1</source>
        <translation>Patch exported: %1</translation>
    </message>
    <message>
        <source>已应用补丁到：%1</source>
        <translation>Patch applied to: %1</translation>
    </message>
    <message>
        <source>已更新: %1    新增: %2    删除: %3    失败: %4</source>
        <translation>Updated: %1    Added: %2    Deleted: %3    Failed: %4</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>应用补丁</source>
        <translation>Apply patch</translation>
    </message>
    <message>
        <source>应用补丁...</source>
        <translation>Apply patch...</translation>
    </message>
    <message>
        <source>底部单行比较面板上方的列号标尺（每 10 列显示列数）</source>
        <translation>Column ruler above the one-line comparison panel at the bottom (a number every 10 columns)</translation>
    </message>
    <message>
        <source>当前标签页不支持查找。</source>
        <translation>Find is not supported in the current tab.</translation>
    </message>
    <message>
        <source>忽略空白</source>
        <translation>Ignore whitespace</translation>
    </message>
    <message>
        <source>忽略空白差异</source>
        <translation>Ignore whitespace differences</translation>
    </message>
    <message>
        <source>忽略行尾</source>
        <translation>Ignore line endings</translation>
    </message>
    <message>
        <source>恢复 TortoiseSVN / TortoiseGit 原始比较工具...</source>
        <translation>Restore the original TortoiseSVN / TortoiseGit diff tools...</translation>
    </message>
    <message>
        <source>打开 diff / 补丁文件</source>
        <translation>Open diff / patch file</translation>
    </message>
    <message>
        <source>打开 diff / 补丁文件...</source>
        <translation>Open diff / patch file...</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>打开会话...</source>
        <translation>Open session...</translation>
    </message>
    <message>
        <source>打开文件/文件夹...</source>
        <translation>Open file/folder...</translation>
    </message>
    <message>
        <source>打开文件夹同步: %1 ↔ %2</source>
        <translation>Open folder sync: %1 ↔ %2</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>文件信息</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>文件信息...</source>
        <translation>File information...</translation>
    </message>
    <message>
        <source>文件夹同步</source>
        <translation>Folder sync</translation>
    </message>
    <message>
        <source>文件夹同步...</source>
        <translation>Folder sync...</translation>
    </message>
    <message>
        <source>文件夹对比</source>
        <translation>Folder comparison</translation>
    </message>
    <message>
        <source>文件夹对比...</source>
        <translation>Folder comparison...</translation>
    </message>
    <message>
        <source>文本对比</source>
        <translation>Text comparison</translation>
    </message>
    <message>
        <source>文本对比...</source>
        <translation>Text comparison...</translation>
    </message>
    <message>
        <source>文档对比（Word/PDF）...</source>
        <translation>Document comparison (Word/PDF)...</translation>
    </message>
    <message>
        <source>显示 Tab</source>
        <translation>Show tabs</translation>
    </message>
    <message>
        <source>显示列标尺</source>
        <translation>Show column ruler</translation>
    </message>
    <message>
        <source>显示回车 (CR)</source>
        <translation>Show carriage returns (CR)</translation>
    </message>
    <message>
        <source>显示工具栏</source>
        <translation>Show toolbar</translation>
    </message>
    <message>
        <source>显示换行 (LF)</source>
        <translation>Show line feeds (LF)</translation>
    </message>
    <message>
        <source>显示欢迎页</source>
        <translation>Show welcome page</translation>
    </message>
    <message>
        <source>显示空格</source>
        <translation>Show spaces</translation>
    </message>
    <message>
        <source>显示行号</source>
        <translation>Show line numbers</translation>
    </message>
    <message>
        <source>更多工具（窗口太窄时，放不下的按钮会收在这里）</source>
        <translation>More tools (buttons that don't fit are collected here when the window is narrow)</translation>
    </message>
    <message>
        <source>替换...</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>替换仅适用于文本比较。</source>
        <translation>Replace is only available for text comparison.</translation>
    </message>
    <message>
        <source>最大化 / 还原</source>
        <translation>Maximize / restore</translation>
    </message>
    <message>
        <source>查找...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>注册 %1 右键菜单</source>
        <translation>Register %1 context menu</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>添加/删除书签	Ctrl+F2</source>
        <translation>Toggle bookmark	Ctrl+F2</translation>
    </message>
    <message>
        <source>清除所有书签</source>
        <translation>Clear all bookmarks</translation>
    </message>
    <message>
        <source>版本库比较（Git / SVN）...</source>
        <translation>Repository comparison (Git / SVN)...</translation>
    </message>
    <message>
        <source>算法</source>
        <translation>Algorithm</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Mini map</translation>
    </message>
    <message>
        <source>自动换行</source>
        <translation>Word wrap</translation>
    </message>
    <message>
        <source>补丁修改了此标签页显示的文件：%1

此标签页有未保存的修改。从磁盘重新加载（放弃这些修改），还是保留当前文本？</source>
        <translation>The patch changed files this tab shows: %1

This tab has unsaved changes. Reload from disk (dropping those changes), or keep the current text?</translation>
    </message>
    <message>
        <source>补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)</source>
        <translation>Patch files (*.diff *.patch *.dif);;All files (*.*)</translation>
    </message>
    <message>
        <source>补丁文件 (*.patch *.diff);;所有文件 (*)</source>
        <translation>Patch files (*.patch *.diff);;All files (*)</translation>
    </message>
    <message>
        <source>表格对比</source>
        <translation>Table comparison</translation>
    </message>
    <message>
        <source>表格对比（CSV/Excel）...</source>
        <translation>Table comparison (CSV/Excel)...</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>设置(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>设置已更新</source>
        <translation>Settings updated</translation>
    </message>
    <message>
        <source>语法高亮</source>
        <translation>Syntax highlighting</translation>
    </message>
    <message>
        <source>请先打开目录对比或文本对比会话。</source>
        <translation>Please open a folder or text comparison session first.</translation>
    </message>
    <message>
        <source>请在普通文本对比会话中导出补丁（不支持文档/十六进制/单文件状态）。</source>
        <translation>Patches can only be exported from a plain text comparison session (document/hex/single-file states are not supported).</translation>
    </message>
    <message>
        <source>调用 Word 或 WPS 的比较功能查看原生比较结果</source>
        <translation>Open the native comparison in Word or WPS</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow system</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>选择右侧图像</source>
        <translation>Choose right image</translation>
    </message>
    <message>
        <source>选择右侧文件</source>
        <translation>Choose right file</translation>
    </message>
    <message>
        <source>选择右侧文档</source>
        <translation>Choose right document</translation>
    </message>
    <message>
        <source>选择右侧目录</source>
        <translation>Choose right folder</translation>
    </message>
    <message>
        <source>选择右侧表格</source>
        <translation>Choose right table</translation>
    </message>
    <message>
        <source>选择左侧图像</source>
        <translation>Choose left image</translation>
    </message>
    <message>
        <source>选择左侧文件</source>
        <translation>Choose left file</translation>
    </message>
    <message>
        <source>选择左侧文档</source>
        <translation>Choose left document</translation>
    </message>
    <message>
        <source>选择左侧目录</source>
        <translation>Choose left folder</translation>
    </message>
    <message>
        <source>选择左侧表格</source>
        <translation>Choose left table</translation>
    </message>
    <message>
        <source>选择文件或文件夹（2 个用于对比）</source>
        <translation>Choose files or folders (2 for comparison)</translation>
    </message>
    <message>
        <source>选择源目录（左）</source>
        <translation>Choose source folder (left)</translation>
    </message>
    <message>
        <source>选择目标目录（右）</source>
        <translation>Choose target folder (right)</translation>
    </message>
    <message>
        <source>选择补丁文件</source>
        <translation>Choose patch file</translation>
    </message>
    <message>
        <source>选择要更新的目标目录</source>
        <translation>Choose target folder to update</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重新加载</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>集成 TortoiseSVN / TortoiseGit 比较工具（自动备份替换）...</source>
        <translation>Integrate the TortoiseSVN / TortoiseGit diff tools (replaced with backups)...</translation>
    </message>
    <message>
        <source>📋 会话管理器...</source>
        <translation>📋 Session manager...</translation>
    </message>
    <message>
        <source>📝 事件日志...</source>
        <translation>📝 Event log...</translation>
    </message>
    <message>
        <source>📸 快照当前目录...</source>
        <translation>📸 Snapshot current folder...</translation>
    </message>
    <message>
        <source>上一处差异 (Ctrl+P)</source>
        <translation>Previous difference (Ctrl+P)</translation>
    </message>
    <message>
        <source>下一处差异 (Ctrl+N)</source>
        <translation>Next difference (Ctrl+N)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Context menu</translation>
    </message>
    <message>
        <source>已注册到%1。

在资源管理器中：
· 同时选中两个文件或两个目录 → “用 Vexalo 比较”
· 选中单个文件或目录 → “作为 Vexalo 左侧文件用于比较”
· 再选中另一个 → “与 已选的左侧名称 比较”（类型不匹配时置灰）</source>
        <translation>Registered with %1.

In Explorer:
· Select two files or two folders → "Compare with Vexalo"
· Select one file or folder → "Use as Vexalo left side for comparison"
· Then select another → "Compare with the chosen left side" (greyed out when the kinds differ)</translation>
    </message>
    <message>
        <source>

提示：Windows 11 的默认右键菜单不显示第三方扩展。
请点击“显示更多选项”，或直接按 Shift+右键 / Shift+F10 打开经典菜单。</source>
        <translation>

Note: the default context menu of Windows 11 does not show third-party extensions.
Click "Show more options", or press Shift+right-click / Shift+F10 for the classic menu.</translation>
    </message>
    <message>
        <source>

关闭并重启资源管理器后即可立即生效。
是否现在重启资源管理器？（所有资源管理器窗口会关闭）</source>
        <translation>

It takes effect at once after Explorer is closed and restarted.
Restart Explorer now? (All Explorer windows will close)</translation>
    </message>
    <message>
        <source>已取消注册。</source>
        <translation>Unregistered.</translation>
    </message>
    <message>
        <source>Tortoise 集成</source>
        <translation>Tortoise integration</translation>
    </message>
    <message>
        <source>未检测到 TortoiseSVN 或 TortoiseGit 安装。

请确认已安装后重试。</source>
        <translation>TortoiseSVN or TortoiseGit was not found.

Make sure one is installed and try again.</translation>
    </message>
    <message>
        <source>将备份并替换以下目录中的 TortoiseMerge / TortoiseIDiff / TortoiseUDiff 等比较程序为 Vexalo 启动器：

%1

· 原始程序会备份为 *.orig.exe
· 将写入 VexaloPath.txt 指向当前 Vexalo.exe
· 目录受保护时会请求管理员权限（UAC）
· Tortoise 升级覆盖后需要重新执行

是否继续？</source>
        <translation>TortoiseMerge / TortoiseIDiff / TortoiseUDiff and the other comparison programs in these folders will be backed up and replaced by the Vexalo launcher:

%1

· The original programs are backed up as *.orig.exe
· VexaloPath.txt is written, pointing to this Vexalo.exe
· Protected folders ask for administrator rights (UAC)
· Run this again after a Tortoise upgrade overwrites them

Continue?</translation>
    </message>
    <message>
        <source>已完成自动备份和替换：

</source>
        <translation>Backed up and replaced:

</translation>
    </message>
    <message>
        <source>集成失败：

</source>
        <translation>Integration failed:

</translation>
    </message>
    <message>
        <source>未检测到 TortoiseSVN 或 TortoiseGit 安装。</source>
        <translation>TortoiseSVN or TortoiseGit was not found.</translation>
    </message>
    <message>
        <source>将从 *.orig.exe 备份恢复以下目录中的 Tortoise 比较程序：

%1

是否继续？</source>
        <translation>The Tortoise comparison programs in these folders will be restored from the *.orig.exe backups:

%1

Continue?</translation>
    </message>
    <message>
        <source>恢复完成：

</source>
        <translation>Restored:

</translation>
    </message>
    <message>
        <source>恢复失败：

</source>
        <translation>Restoring failed:

</translation>
    </message>
    <message>
        <source>版本库比较: %1 ↔ %2</source>
        <translation>Revision comparison: %1 ↔ %2</translation>
    </message>
    <message>
        <source>📁 %1 ↔ ? (等待拖入右侧目录)</source>
        <translation>📁 %1 ↔ ? (waiting for the right folder)</translation>
    </message>
    <message>
        <source>📄 %1 ↔ ? (等待拖入右侧文件)</source>
        <translation>📄 %1 ↔ ? (waiting for the right file)</translation>
    </message>
</context>
<context>
    <name>vexalo::SyncedPlainTextEdit</name>
    <message>
        <source>跳转到行</source>
        <translation>Go to line</translation>
    </message>
    <message>
        <source>行号 (1 - %1):</source>
        <translation>Line number (1 - %1):</translation>
    </message>
    <message>
        <source>★ 移除书签</source>
        <translation>★ Remove bookmark</translation>
    </message>
    <message>
        <source>☆ 添加书签</source>
        <translation>☆ Add bookmark</translation>
    </message>
    <message>
        <source>选择整行</source>
        <translation>Select entire line</translation>
    </message>
    <message>
        <source>复制行</source>
        <translation>Copy line</translation>
    </message>
    <message>
        <source>剪切行</source>
        <translation>Cut line</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete line</translation>
    </message>
    <message>
        <source>复制行（向下）</source>
        <translation>Duplicate line (down)</translation>
    </message>
    <message>
        <source>切换行注释</source>
        <translation>Toggle line comment</translation>
    </message>
    <message>
        <source>书签导航</source>
        <translation>Bookmark navigation</translation>
    </message>
    <message>
        <source>上一个书签</source>
        <translation>Previous bookmark</translation>
    </message>
    <message>
        <source>下一个书签</source>
        <translation>Next bookmark</translation>
    </message>
    <message>
        <source>清除所有书签</source>
        <translation>Clear all bookmarks</translation>
    </message>
    <message>
        <source>显示行号</source>
        <translation>Show line numbers</translation>
    </message>
    <message>
        <source>跳转到行...</source>
        <translation>Go to line...</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>vexalo::DiffGutter</name>
    <message>
        <source>→ 把左侧差异复制到右侧</source>
        <translation>→ Copy the left difference to the right</translation>
    </message>
    <message>
        <source>← 把右侧差异复制到左侧</source>
        <translation>← Copy the right difference to the left</translation>
    </message>
</context>
<context>
    <name>vexalo::DiffMiniMap</name>
    <message>
        <source>整文件概览：彩色条为差异位置，蓝框为当前可视区域，点击或拖动可跳转</source>
        <translation>Whole-file overview: colored bars mark differences, the blue box is the visible area; click or drag to jump</translation>
    </message>
</context>
<context>
    <name>vexalo::DiffContextPanel</name>
    <message>
        <source>标尺</source>
        <translation>Ruler</translation>
    </message>
    <message>
        <source>显示/隐藏列号标尺（标尺上为列数）</source>
        <translation>Show/hide the column ruler (it numbers the columns)</translation>
    </message>
    <message>
        <source>显示列标尺</source>
        <translation>Show column ruler</translation>
    </message>
    <message>
        <source>相同</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>仅左侧有</source>
        <translation>Left only</translation>
    </message>
    <message>
        <source>仅右侧有</source>
        <translation>Right only</translation>
    </message>
    <message>
        <source>当前行    左 %1   ↔   右 %2            状态：%3</source>
        <translation>Current line    Left %1   ↔   Right %2            Status: %3</translation>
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
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vexalo::ShellOps</name>
    <message>
        <source>文件不存在：%1</source>
        <translation>File does not exist: %1</translation>
    </message>
    <message>
        <source>无法移动到回收站：%1</source>
        <translation>Cannot move to the recycle bin: %1</translation>
    </message>
    <message>
        <source>文件被移到了回收站以外的位置：%1</source>
        <translation>The file was moved outside the recycle bin: %1</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::DuplicateFileListPanel</name>
    <message>
        <source>添加目录</source>
        <translation>添加目录</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>移除文件项</source>
        <translation>移除文件项</translation>
    </message>
    <message>
        <source>清除文件</source>
        <translation>清除文件</translation>
    </message>
    <message>
        <source>拷贝文件项</source>
        <translation>拷贝文件项</translation>
    </message>
    <message>
        <source>剪切文件项</source>
        <translation>剪切文件项</translation>
    </message>
    <message>
        <source>粘贴文件项</source>
        <translation>粘贴文件项</translation>
    </message>
    <message>
        <source>选择目录</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>是否清空%1?</source>
        <translation>是否清空%1?</translation>
    </message>
    <message>
        <source>没有从%1 拷贝内容</source>
        <translation>没有从%1 拷贝内容</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::DuplicateImagePairPreview</name>
    <message>
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>定位&amp;L</source>
        <translation>定位&amp;L</translation>
    </message>
    <message>
        <source>定位&amp;R</source>
        <translation>定位&amp;R</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>图片 1</source>
        <translation>图片 1</translation>
    </message>
    <message>
        <source>图片 2</source>
        <translation>图片 2</translation>
    </message>
    <message>
        <source>已删除</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>打开:</source>
        <translation>打开:</translation>
    </message>
    <message>
        <source>定位:</source>
        <translation>定位:</translation>
    </message>
    <message>
        <source>删除:</source>
        <translation>删除:</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>移动 [%1] 到回收站?</source>
        <translation>移动 [%1] 到回收站?</translation>
    </message>
    <message>
        <source>移动到回收站失败：%1</source>
        <translation>移动到回收站失败：%1</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::DuplicateImageResultViewer</name>
    <message>
        <source>重复图像</source>
        <translation>重复图像</translation>
    </message>
    <message>
        <source>重复图像文件 </source>
        <translation>重复图像文件 </translation>
    </message>
    <message>
        <source>结果 </source>
        <translation>结果 </translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::DuplicateTextResultViewer</name>
    <message>
        <source>重复文本</source>
        <translation>重复文本</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>相似度</source>
        <translation>相似度</translation>
    </message>
    <message>
        <source>位置1</source>
        <translation>位置1</translation>
    </message>
    <message>
        <source>位置2</source>
        <translation>位置2</translation>
    </message>
    <message>
        <source>定位&amp;L</source>
        <translation>定位&amp;L</translation>
    </message>
    <message>
        <source>定位&amp;R</source>
        <translation>定位&amp;R</translation>
    </message>
    <message>
        <source>当前文件图文查重:</source>
        <translation>当前文件图文查重:</translation>
    </message>
    <message>
        <source>项</source>
        <translation>项</translation>
    </message>
    <message>
        <source> 行:</source>
        <translation> 行:</translation>
    </message>
    <message>
        <source>保存结果</source>
        <translation>保存结果</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>保存文件失败：%1</source>
        <translation>保存文件失败：%1</translation>
    </message>
    <message>
        <source> — 相似度:</source>
        <translation> — 相似度:</translation>
    </message>
    <message>
        <source>: 行</source>
        <translation>: 行</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::FileDialogFilters</name>
    <message>
        <source>全部文件类型</source>
        <translation>全部文件类型</translation>
    </message>
    <message>
        <source>qzm文本或图像文件</source>
        <translation>qzm文本或图像文件</translation>
    </message>
    <message>
        <source>文本文件</source>
        <translation>文本文件</translation>
    </message>
    <message>
        <source>查重配置文件</source>
        <translation>查重配置文件</translation>
    </message>
</context>
<context>
    <name>vexalo::MergeWidget</name>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open file: %1</translation>
    </message>
    <message>
        <source>不支持的编码：%1</source>
        <translation>Unsupported encoding: %1</translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write file: %1</translation>
    </message>
    <message>
        <source>没有冲突，已自动合并</source>
        <translation>No conflicts, merged automatically</translation>
    </message>
    <message>
        <source>冲突 %1 处，未选择 %2 处</source>
        <translation>%1 conflicts, %2 not chosen</translation>
    </message>
    <message>
        <source>（当前第 %1 处）</source>
        <translation> (current: no. %1)</translation>
    </message>
    <message>
        <source>我的 (mine)</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>对方 (theirs)</source>
        <translation>Theirs</translation>
    </message>
    <message>
        <source>我的 (mine)：%1</source>
        <translation>Mine: %1</translation>
    </message>
    <message>
        <source>对方 (theirs)：%1</source>
        <translation>Theirs: %1</translation>
    </message>
    <message>
        <source>上一处冲突</source>
        <translation>Previous conflict</translation>
    </message>
    <message>
        <source>上一处冲突 (Ctrl+P)</source>
        <translation>Previous conflict (Ctrl+P)</translation>
    </message>
    <message>
        <source>下一处冲突</source>
        <translation>Next conflict</translation>
    </message>
    <message>
        <source>下一处冲突 (Ctrl+N)</source>
        <translation>Next conflict (Ctrl+N)</translation>
    </message>
    <message>
        <source>采用我的</source>
        <translation>Take mine</translation>
    </message>
    <message>
        <source>采用对方的</source>
        <translation>Take theirs</translation>
    </message>
    <message>
        <source>全部采用我的</source>
        <translation>All mine</translation>
    </message>
    <message>
        <source>全部采用对方的</source>
        <translation>All theirs</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>准备中…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>合并结果未保存</source>
        <translation>Merge result not saved</translation>
    </message>
    <message>
        <source>合并结果尚未保存，是否保存？</source>
        <translation>The merge result has not been saved. Save it?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don't save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存合并结果</source>
        <translation>Save merge result</translation>
    </message>
    <message>
        <source>仍有 %1 处冲突没有选择采用哪一侧，仍要保存吗？</source>
        <translation>%1 conflicts still have no side chosen. Save anyway?</translation>
    </message>
    <message>
        <source>所有文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>“我的”文件按 %1 读取时未能原样还原（自第 %2 个字节起），按这种编码保存的结果会与原来的字节不同。仍要保存吗？</source>
        <translation>“Mine” could not be read back exactly as %1 (from byte %2 on), so the result saved in this encoding will not match its original bytes. Save anyway?</translation>
    </message>
    <message>
        <source>已保存：%1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>当前没有可处理的冲突</source>
        <translation>There is no conflict to handle</translation>
    </message>
</context>
<context>
    <name>vexalo::TableCompareWidget</name>
    <message>
        <source>按行序对齐</source>
        <translation>按行序对齐</translation>
    </message>
    <message>
        <source>（空列名）</source>
        <translation>（空列名）</translation>
    </message>
    <message>
        <source>左侧表格路径</source>
        <translation>左侧表格路径</translation>
    </message>
    <message>
        <source>右侧表格路径</source>
        <translation>右侧表格路径</translation>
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
        <source>重新对比</source>
        <translation>重新对比</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>逗号 ,</source>
        <translation>逗号 ,</translation>
    </message>
    <message>
        <source>分号 ;</source>
        <translation>分号 ;</translation>
    </message>
    <message>
        <source>制表符 Tab</source>
        <translation>制表符 Tab</translation>
    </message>
    <message>
        <source>竖线 |</source>
        <translation>竖线 |</translation>
    </message>
    <message>
        <source>首行为标题</source>
        <translation>首行为标题</translation>
    </message>
    <message>
        <source>把第一行作为列标题，并可用主键列对齐数据行</source>
        <translation>把第一行作为列标题，并可用主键列对齐数据行</translation>
    </message>
    <message>
        <source>按主键列对齐：两侧行顺序不同也能正确匹配</source>
        <translation>按主键列对齐：两侧行顺序不同也能正确匹配</translation>
    </message>
    <message>
        <source>仅显示不同</source>
        <translation>仅显示不同</translation>
    </message>
    <message>
        <source>忽略首尾空白</source>
        <translation>忽略首尾空白</translation>
    </message>
    <message>
        <source>忽略大小写</source>
        <translation>忽略大小写</translation>
    </message>
    <message>
        <source>选择 Excel 工作表（两侧使用相同序号）</source>
        <translation>选择 Excel 工作表（两侧使用相同序号）</translation>
    </message>
    <message>
        <source>重新加载</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>分隔符:</source>
        <translation>分隔符:</translation>
    </message>
    <message>
        <source>对齐:</source>
        <translation>对齐:</translation>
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
        <source>当前行的左右对照：左行在上、右行在下，不同单元格高亮</source>
        <translation>当前行的左右对照：左行在上、右行在下，不同单元格高亮</translation>
    </message>
    <message>
        <source>左侧：%1</source>
        <translation>左侧：%1</translation>
    </message>
    <message>
        <source>右侧：%1</source>
        <translation>右侧：%1</translation>
    </message>
    <message>
        <source>按主键列「%1」对齐</source>
        <translation>按主键列「%1」对齐</translation>
    </message>
    <message>
        <source>%1 · 左 %2 行 / 右 %3 行 · 不同 %4 行 · 不同单元格 %5 个</source>
        <translation>%1 · 左 %2 行 / 右 %3 行 · 不同 %4 行 · 不同单元格 %5 个</translation>
    </message>
    <message>
        <source> · 仅显示 %1 行</source>
        <translation> · 仅显示 %1 行</translation>
    </message>
    <message>
        <source> · 表头有差异</source>
        <translation> · 表头有差异</translation>
    </message>
    <message>
        <source>表格比较</source>
        <translation>表格比较</translation>
    </message>
    <message>
        <source>请填写左右两侧的表格文件。</source>
        <translation>请填写左右两侧的表格文件。</translation>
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
        <source>选择左侧表格</source>
        <translation>选择左侧表格</translation>
    </message>
    <message>
        <source>选择右侧表格</source>
        <translation>选择右侧表格</translation>
    </message>
    <message>
        <source>列「%1」  左: %2   右: %3</source>
        <translation>列「%1」  左: %2   右: %3</translation>
    </message>
    <message>
        <source>   （仅左侧存在）</source>
        <translation>   （仅左侧存在）</translation>
    </message>
    <message>
        <source>   （仅右侧存在）</source>
        <translation>   （仅右侧存在）</translation>
    </message>
    <message>
        <source>已经是最后一处差异</source>
        <translation>已经是最后一处差异</translation>
    </message>
    <message>
        <source>已经是第一处差异</source>
        <translation>已经是第一处差异</translation>
    </message>
</context>
<context>
    <name>vexalo::TableDiffModel</name>
    <message>
        <source>左：%1
右：%2</source>
        <translation>左：%1
右：%2</translation>
    </message>
    <message>
        <source>两侧表头名称不同</source>
        <translation>两侧表头名称不同</translation>
    </message>
    <message>
        <source>此行仅在左侧存在</source>
        <translation>此行仅在左侧存在</translation>
    </message>
    <message>
        <source>此行仅在右侧存在</source>
        <translation>此行仅在右侧存在</translation>
    </message>
</context>
<context>
    <name>vexalo::FolderCompareModel</name>
    <message>
        <source>左侧名称</source>
        <translation>Left name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>右侧名称</source>
        <translation>Right name</translation>
    </message>
    <message>
        <source>（缺失）</source>
        <translation>(missing)</translation>
    </message>
    <message>
        <source>状态: %1
</source>
        <translation>Status: %1
</translation>
    </message>
    <message>
        <source>左侧: %1
</source>
        <translation>Left: %1
</translation>
    </message>
    <message>
        <source>右侧: %1</source>
        <translation>Right: %1</translation>
    </message>
    <message>
        <source>相同</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>内容相同（仅时间/属性不同）</source>
        <translation>Same content (only time/attributes differ)</translation>
    </message>
    <message>
        <source>约等于（仅注释不同）</source>
        <translation>Similar (only comments differ)</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>仅左侧</source>
        <translation>Left only</translation>
    </message>
    <message>
        <source>仅右侧</source>
        <translation>Right only</translation>
    </message>
    <message>
        <source>仅基础</source>
        <translation>Base only</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>已过滤</source>
        <translation>Filtered</translation>
    </message>
    <message>
        <source>未比较</source>
        <translation>Not compared</translation>
    </message>
</context>
<context>
    <name>vexalo::FolderCompareWidget</name>
    <message>
        <source>拖入目录到这里...</source>
        <translation>Drop a folder here...</translation>
    </message>
    <message>
        <source>左侧路径 - 可输入或点击浏览</source>
        <translation>Left path - type or browse</translation>
    </message>
    <message>
        <source>左侧路径 - 回车开始对比</source>
        <translation>Left path - press Enter to compare</translation>
    </message>
    <message>
        <source>右侧路径 - 可输入或点击浏览</source>
        <translation>Right path - type or browse</translation>
    </message>
    <message>
        <source>右侧路径 - 回车开始对比</source>
        <translation>Right path - press Enter to compare</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>选择左侧路径</source>
        <translation>Choose left path</translation>
    </message>
    <message>
        <source>选择右侧路径</source>
        <translation>Choose right path</translation>
    </message>
    <message>
        <source>交换左右</source>
        <translation>Swap left and right</translation>
    </message>
    <message>
        <source>重新对比</source>
        <translation>Compare again</translation>
    </message>
    <message>
        <source>准则:</source>
        <translation>Criterion:</translation>
    </message>
    <message>
        <source>时间+大小</source>
        <translation>Time + size</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>二进制</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>过滤器 (*.js;*.ts;!node_modules)</source>
        <translation>Filter (*.js;*.ts;!node_modules)</translation>
    </message>
    <message>
        <source>显示:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>不同的</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>相同的</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>左侧更新的</source>
        <translation>Left newer</translation>
    </message>
    <message>
        <source>右侧更新的</source>
        <translation>Right newer</translation>
    </message>
    <message>
        <source>不同且左侧更新的</source>
        <translation>Different and left newer</translation>
    </message>
    <message>
        <source>不同且右侧更新的</source>
        <translation>Different and right newer</translation>
    </message>
    <message>
        <source>过滤列表中显示的内容</source>
        <translation>Filter what the list shows</translation>
    </message>
    <message>
        <source>搜索:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>文件名 / 目录名</source>
        <translation>File name / folder name</translation>
    </message>
    <message>
        <source>输入后高亮匹配的名称，回车定位下一个，Shift+回车上一个</source>
        <translation>Highlights matching names; Enter goes to the next, Shift+Enter to the previous</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>上一个匹配 (Shift+回车)</source>
        <translation>Previous match (Shift+Enter)</translation>
    </message>
    <message>
        <source>下一个匹配 (回车)</source>
        <translation>Next match (Enter)</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>选中列表中的全部项目（Ctrl+A）</source>
        <translation>Select every item of the list (Ctrl+A)</translation>
    </message>
    <message>
        <source>▶ 开始比较</source>
        <translation>▶ Start comparison</translation>
    </message>
    <message>
        <source>尚未对比目录时先对比目录；已有结果时对选中文件做内容比较（不看时间戳），
未选中时比较全部
快捷键 F9</source>
        <translation>Compares the folders when they have not been compared; with a result, compares the selected files by content (time stamps ignored),
all of them when nothing is selected
Shortcut F9</translation>
    </message>
    <message>
        <source>→ 复制到右</source>
        <translation>→ Copy to right</translation>
    </message>
    <message>
        <source>把选中项复制到右侧（Ctrl+R）</source>
        <translation>Copy the selection to the right (Ctrl+R)</translation>
    </message>
    <message>
        <source>← 复制到左</source>
        <translation>← Copy to left</translation>
    </message>
    <message>
        <source>把选中项复制到左侧（Ctrl+L）</source>
        <translation>Copy the selection to the left (Ctrl+L)</translation>
    </message>
    <message>
        <source>✕ 删除左</source>
        <translation>✕ Delete left</translation>
    </message>
    <message>
        <source>✕ 删除右</source>
        <translation>✕ Delete right</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>等待对比...</source>
        <translation>Waiting for comparison...</translation>
    </message>
    <message>
        <source>开始比较（选中项）	F9</source>
        <translation>Start comparison (selected)	F9</translation>
    </message>
    <message>
        <source>打开对比</source>
        <translation>Open comparison</translation>
    </message>
    <message>
        <source>打开对比（新标签页）</source>
        <translation>Open comparison (new tab)</translation>
    </message>
    <message>
        <source>在左侧路径打开</source>
        <translation>Open in left path</translation>
    </message>
    <message>
        <source>在右侧路径打开</source>
        <translation>Open in right path</translation>
    </message>
    <message>
        <source>打开所在目录（定位到资源管理器）</source>
        <translation>Open containing folder (show in file manager)</translation>
    </message>
    <message>
        <source>重命名（左侧）…</source>
        <translation>Rename (left)…</translation>
    </message>
    <message>
        <source>重命名（右侧）…</source>
        <translation>Rename (right)…</translation>
    </message>
    <message>
        <source>复制路径</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>文件名（左侧）</source>
        <translation>File name (left)</translation>
    </message>
    <message>
        <source>文件名（右侧）</source>
        <translation>File name (right)</translation>
    </message>
    <message>
        <source>相对路径</source>
        <translation>Relative path</translation>
    </message>
    <message>
        <source>完整路径（左侧）</source>
        <translation>Full path (left)</translation>
    </message>
    <message>
        <source>完整路径（右侧）</source>
        <translation>Full path (right)</translation>
    </message>
    <message>
        <source>复制到右侧	Ctrl+R</source>
        <translation>Copy to right	Ctrl+R</translation>
    </message>
    <message>
        <source>复制到左侧	Ctrl+L</source>
        <translation>Copy to left	Ctrl+L</translation>
    </message>
    <message>
        <source>移动到右侧	Ctrl+Shift+R</source>
        <translation>Move to right	Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>移动到左侧	Ctrl+Shift+L</source>
        <translation>Move to left	Ctrl+Shift+L</translation>
    </message>
    <message>
        <source>删除左侧</source>
        <translation>Delete left</translation>
    </message>
    <message>
        <source>删除右侧</source>
        <translation>Delete right</translation>
    </message>
    <message>
        <source>删除左右两侧</source>
        <translation>Delete on both sides</translation>
    </message>
    <message>
        <source>导出补丁...</source>
        <translation>Export patch...</translation>
    </message>
    <message>
        <source>应用补丁...</source>
        <translation>Apply patch...</translation>
    </message>
    <message>
        <source>请填写左右两侧路径</source>
        <translation>Please fill in both paths</translation>
    </message>
    <message>
        <source>路径无效</source>
        <translation>Invalid path</translation>
    </message>
    <message>
        <source>左侧路径不存在：
%1</source>
        <translation>The left path does not exist:
%1</translation>
    </message>
    <message>
        <source>右侧路径不存在：
%1</source>
        <translation>The right path does not exist:
%1</translation>
    </message>
    <message>
        <source>类型不匹配</source>
        <translation>Type mismatch</translation>
    </message>
    <message>
        <source>目录只能与目录比较，文件只能与文件比较。

左侧：%1
右侧：%2</source>
        <translation>Folders compare only with folders, files only with files.

Left: %1
Right: %2</translation>
    </message>
    <message>
        <source>正在读取目录内容...</source>
        <translation>Reading folder contents...</translation>
    </message>
    <message>
        <source>已显示目录内容 — 点击「开始比较」进行对比</source>
        <translation>Folder contents shown — click "Start comparison" to compare</translation>
    </message>
    <message>
        <source>正在对比...</source>
        <translation>Comparing...</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>正在比较选中的 %1 项...</source>
        <translation>Comparing %1 selected items...</translation>
    </message>
    <message>
        <source>已比较选中的 %1 项</source>
        <translation>Compared %1 selected items</translation>
    </message>
    <message>
        <source>没有可比较的文件</source>
        <translation>No files to compare</translation>
    </message>
    <message>
        <source>正在后台比较 %1 个文件的内容...</source>
        <translation>Comparing the contents of %1 files in the background...</translation>
    </message>
    <message>
        <source>已比较 %1 个文件的内容</source>
        <translation>Compared the contents of %1 files</translation>
    </message>
    <message>
        <source>目录列表字号：%1 px（Ctrl+滚轮调整，8–30）</source>
        <translation>Folder list font size: %1 px (Ctrl+wheel adjusts, 8–30)</translation>
    </message>
    <message>
        <source>总计: %1 | 未比较: %2</source>
        <translation>Total: %1 | Not compared: %2</translation>
    </message>
    <message>
        <source>总计: %1 | 相同: %2 | 不同: %3 | 仅左: %4 | 仅右: %5 | 错误: %6</source>
        <translation>Total: %1 | Same: %2 | Different: %3 | Left only: %4 | Right only: %5 | Errors: %6</translation>
    </message>
    <message>
        <source> | 未比较: %1</source>
        <translation> | Not compared: %1</translation>
    </message>
    <message>
        <source>已显示目录内容，正在后台比较...</source>
        <translation>Folder contents shown, comparing in the background...</translation>
    </message>
    <message>
        <source>后台比较中... 已比较 %1 项</source>
        <translation>Comparing in the background... %1 items compared</translation>
    </message>
    <message>
        <source>差异导航：没有差异项</source>
        <translation>Difference navigation: no differences</translation>
    </message>
    <message>
        <source>差异导航：第 %1 / %2 处</source>
        <translation>Difference navigation: %1 of %2</translation>
    </message>
    <message>
        <source>搜索：%1 个匹配</source>
        <translation>Search: %1 matches</translation>
    </message>
    <message>
        <source>搜索：无匹配项</source>
        <translation>Search: no matches</translation>
    </message>
    <message>
        <source>搜索：第 %1 / %2 个匹配</source>
        <translation>Search: match %1 of %2</translation>
    </message>
    <message>
        <source>没有可移动的选中项</source>
        <translation>No selected items to move</translation>
    </message>
    <message>
        <source>没有可复制的选中项</source>
        <translation>No selected items to copy</translation>
    </message>
    <message>
        <source>没有选中的文件或目录</source>
        <translation>No file or folder selected</translation>
    </message>
    <message>
        <source>复制或移动尚未完成，暂不能删除</source>
        <translation>A copy or move is still under way; nothing can be deleted until it ends</translation>
    </message>
    <message>
        <source>复制或移动尚未完成，暂不能重命名</source>
        <translation>A copy or move is still under way; nothing can be renamed until it ends</translation>
    </message>
    <message>
        <source>确定要删除左右两侧选中的 %1 项吗？此操作不可撤销。</source>
        <translation>Delete the %1 selected item(s) on both sides? This cannot be undone.</translation>
    </message>
    <message>
        <source>确定要删除左侧选中的 %1 项吗？此操作不可撤销。</source>
        <translation>Delete the %1 selected item(s) on the left? This cannot be undone.</translation>
    </message>
    <message>
        <source>确定要删除右侧选中的 %1 项吗？此操作不可撤销。</source>
        <translation>Delete the %1 selected item(s) on the right? This cannot be undone.</translation>
    </message>
    <message>
        <source>确认删除</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>%1 项删除失败</source>
        <translation>%1 item(s) could not be deleted</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>请选择一个文件或目录。</source>
        <translation>Please select a file or folder.</translation>
    </message>
    <message>
        <source>要重命名哪一侧？</source>
        <translation>Which side do you want to rename?</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>选中项在左侧不存在。</source>
        <translation>The selected item does not exist on the left.</translation>
    </message>
    <message>
        <source>选中项在右侧不存在。</source>
        <translation>The selected item does not exist on the right.</translation>
    </message>
    <message>
        <source>重命名（左侧）</source>
        <translation>Rename (left)</translation>
    </message>
    <message>
        <source>重命名（右侧）</source>
        <translation>Rename (right)</translation>
    </message>
    <message>
        <source>新名称：</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>名称中不能包含路径分隔符。</source>
        <translation>The name cannot contain path separators.</translation>
    </message>
    <message>
        <source>目标名称已存在：
%1</source>
        <translation>The target name already exists:
%1</translation>
    </message>
    <message>
        <source>重命名失败：
%1</source>
        <translation>Rename failed:
%1</translation>
    </message>
    <message>
        <source>已重命名左侧：%1 → %2</source>
        <translation>Left entry renamed: %1 → %2</translation>
    </message>
    <message>
        <source>已重命名右侧：%1 → %2</source>
        <translation>Right entry renamed: %1 → %2</translation>
    </message>
    <message>
        <source>已复制 %1 个路径到剪贴板</source>
        <translation>Copied %1 path(s) to the clipboard</translation>
    </message>
    <message>
        <source>打开所在目录</source>
        <translation>Open containing folder</translation>
    </message>
    <message>
        <source>将打开 %1 个位置，是否继续？</source>
        <translation>Open %1 locations in the file manager?</translation>
    </message>
    <message>
        <source>导出补丁</source>
        <translation>Export patch</translation>
    </message>
    <message>
        <source>请先打开左右两个目录。</source>
        <translation>Please open both left and right folders first.</translation>
    </message>
    <message>
        <source>选中的内容没有可导出的文本差异。</source>
        <translation>The selection has no differences to export.</translation>
    </message>
    <message>
        <source>已导出补丁：%1</source>
        <translation>Patch exported: %1</translation>
    </message>
    <message>
        <source>选择补丁文件</source>
        <translation>Choose patch file</translation>
    </message>
    <message>
        <source>选择要更新的目标目录</source>
        <translation>Choose target folder to update</translation>
    </message>
    <message>
        <source>应用补丁</source>
        <translation>Apply patch</translation>
    </message>
    <message>
        <source>已应用补丁到：%1</source>
        <translation>Patch applied to: %1</translation>
    </message>
    <message>
        <source>补丁文件 (*.patch *.diff);;所有文件 (*)</source>
        <translation>Patch files (*.patch *.diff);;All files (*)</translation>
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
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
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
<context>
    <name>vexalo::TextCompareWidget</name>
    <message>
        <source>    [已修改]</source>
        <translation>    [modified]</translation>
    </message>
    <message>
        <source>  |  文件较大，已关闭行对齐以保证稳定</source>
        <translation>  |  Large file: line alignment off for stability</translation>
    </message>
    <message>
        <source>  |  文件较大，已关闭语法高亮以保证稳定</source>
        <translation>  |  Large file: syntax highlighting off for stability</translation>
    </message>
    <message>
        <source>  |  结构相同（仅格式/顺序/注释差异）</source>
        <translation>  |  Same structure (only format, order or comment differences)</translation>
    </message>
    <message>
        <source>Word/WPS 比较</source>
        <translation>Word/WPS compare</translation>
    </message>
    <message>
        <source>← 拖入文件到这里开始对比

（或点击工具栏 '从文件加载'）</source>
        <translation>← Drop a file here to start comparing

(or click 'Load from file' in the toolbar)</translation>
    </message>
    <message>
        <source>▲ 上一个</source>
        <translation>▲ Previous</translation>
    </message>
    <message>
        <source>▲ 上一处</source>
        <translation>▲ Previous</translation>
    </message>
    <message>
        <source>▼ 下一个</source>
        <translation>▼ Next</translation>
    </message>
    <message>
        <source>▼ 下一处</source>
        <translation>▼ Next</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don't Save</translation>
    </message>
    <message>
        <source>交换左右</source>
        <translation>Swap left and right</translation>
    </message>
    <message>
        <source>仍然保存</source>
        <translation>Save anyway</translation>
    </message>
    <message>
        <source>以下文件已被修改，是否保存？</source>
        <translation>The following files have been modified. Save them?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存为 UTF-8</source>
        <translation>Save as UTF-8</translation>
    </message>
    <message>
        <source>保存修改</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>全部替换</source>
        <translation>Replace all</translation>
    </message>
    <message>
        <source>关闭 (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>准备就绪 - 可直接编辑任意一侧</source>
        <translation>Ready — you can edit either side directly</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>十六进制视图（只读，每行 16 字节）</source>
        <translation>Hex view (read-only, 16 bytes per line)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>右:</source>
        <translation>Right:</translation>
    </message>
    <message>
        <source>右侧只读</source>
        <translation>Right read-only</translation>
    </message>
    <message>
        <source>右侧已保存（%1）: %2</source>
        <translation>Right saved (%1): %2</translation>
    </message>
    <message>
        <source>右侧文件</source>
        <translation>Right file</translation>
    </message>
    <message>
        <source>右侧文件不存在：
%1</source>
        <translation>Right file does not exist:
%1</translation>
    </message>
    <message>
        <source>右侧文件编码；切换后按新编码重新读取</source>
        <translation>Right file encoding; switching re-reads with the new encoding</translation>
    </message>
    <message>
        <source>右侧文件路径</source>
        <translation>Right file path</translation>
    </message>
    <message>
        <source>右侧编码：%1</source>
        <translation>Right encoding: %1</translation>
    </message>
    <message>
        <source>右侧：%1</source>
        <translation>Right: %1</translation>
    </message>
    <message>
        <source>字符数:</source>
        <translation>Characters:</translation>
    </message>
    <message>
        <source>左侧:
%1

右侧:
%2</source>
        <translation>Left:
%1

Right:
%2</translation>
    </message>
    <message>
        <source>左侧只读</source>
        <translation>Left read-only</translation>
    </message>
    <message>
        <source>左侧已保存（%1）: %2</source>
        <translation>Left saved (%1): %2</translation>
    </message>
    <message>
        <source>左侧文件</source>
        <translation>Left file</translation>
    </message>
    <message>
        <source>左侧文件不存在：
%1</source>
        <translation>Left file does not exist:
%1</translation>
    </message>
    <message>
        <source>左侧文件编码；切换后按新编码重新读取</source>
        <translation>Left file encoding; switching re-reads with the new encoding</translation>
    </message>
    <message>
        <source>左侧文件路径</source>
        <translation>Left file path</translation>
    </message>
    <message>
        <source>左侧编码：%1</source>
        <translation>Left encoding: %1</translation>
    </message>
    <message>
        <source>左侧：%1</source>
        <translation>Left: %1</translation>
    </message>
    <message>
        <source>差异块: %1  |  左 %2 行 / 右 %3 行（可编辑，Ctrl+S 保存）</source>
        <translation>Difference blocks: %1  |  Left %2 lines / Right %3 lines (editable, Ctrl+S to save)</translation>
    </message>
    <message>
        <source>当前右侧编码：%1%2</source>
        <translation>Current right encoding: %1%2</translation>
    </message>
    <message>
        <source>当前左侧编码：%1%2</source>
        <translation>Current left encoding: %1%2</translation>
    </message>
    <message>
        <source>当前是结构化比较的只读视图。
请先取消勾选「结构化比较」，再保存文件。</source>
        <translation>This is the read-only view of the structured comparison.
Untick "Structured compare" first, then save the file.</translation>
    </message>
    <message>
        <source>把当前内容整理成规范格式（可直接保存）</source>
        <translation>Tidy the current content into canonical form (can be saved directly)</translation>
    </message>
    <message>
        <source>按当前路径重新加载并比较</source>
        <translation>Reload and compare using the current paths</translation>
    </message>
    <message>
        <source>按结构比较：键/属性排序、忽略缩进与注释、忽略键顺序。
开启后显示规范化的只读视图，关闭即恢复原始内容。</source>
        <translation>Compare by structure: keys and attributes sorted, indentation and comments ignored, key order ignored.
When on, a normalised read-only view is shown; switching off restores the original content.</translation>
    </message>
    <message>
        <source>文件对比</source>
        <translation>File comparison</translation>
    </message>
    <message>
        <source>文件未能读取，不保存，以免覆盖原文件：
%1</source>
        <translation>The file could not be read; it is not saved, so that the original is not overwritten:
%1</translation>
    </message>
    <message>
        <source>文件比较需要选择文件；目录请使用「文件夹对比」。</source>
        <translation>File comparison needs files; use "Folder compare" for folders.</translation>
    </message>
    <message>
        <source>文档文本比较（只读）</source>
        <translation>Document text comparison (read-only)</translation>
    </message>
    <message>
        <source>无法写入文件：
%1</source>
        <translation>Cannot write file:
%1</translation>
    </message>
    <message>
        <source>显示替换选项（Ctrl+H）</source>
        <translation>Show replace options (Ctrl+H)</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>替换为:</source>
        <translation>Replace with:</translation>
    </message>
    <message>
        <source>替换内容</source>
        <translation>Replacement text</translation>
    </message>
    <message>
        <source>替换成的内容</source>
        <translation>Text to replace with</translation>
    </message>
    <message>
        <source>查找:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>查找内容</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>格式化</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>格式化两侧</source>
        <translation>Format both sides</translation>
    </message>
    <message>
        <source>格式化右侧</source>
        <translation>Format right side</translation>
    </message>
    <message>
        <source>格式化左侧</source>
        <translation>Format left side</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>等待拖入右侧文件...</source>
        <translation>Waiting to drop the right file...</translation>
    </message>
    <message>
        <source>结构化比较</source>
        <translation>Structured compare</translation>
    </message>
    <message>
        <source>编码 %1 无法写出第 %2 行第 %3 列的字符，按原编码保存会写入替代字符：
%4</source>
        <translation>The encoding %1 cannot write the character at line %2, column %3; saving in it writes a replacement character:
%4</translation>
    </message>
    <message>
        <source>编码 左:</source>
        <translation>Encoding left:</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>行数:</source>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>要查找的内容</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>请填写左右两侧的文件路径。</source>
        <translation>Please fill in both file paths.</translation>
    </message>
    <message>
        <source>调用 Word 或 WPS 的比较功能打开原文档比较结果</source>
        <translation>Open the original documents in the comparison of Word or WPS</translation>
    </message>
    <message>
        <source>路径无效</source>
        <translation>Invalid path</translation>
    </message>
    <message>
        <source>这个文件读取时有字节无法按 %1 解码，按原编码保存会改变它们：
%2</source>
        <translation>Some bytes of this file could not be decoded as %1; saving in that encoding changes them:
%2</translation>
    </message>
    <message>
        <source>退出全屏</source>
        <translation>Exit Full Screen</translation>
    </message>
    <message>
        <source>选择右侧文件</source>
        <translation>Choose right file</translation>
    </message>
    <message>
        <source>选择左侧文件</source>
        <translation>Choose left file</translation>
    </message>
    <message>
        <source>重新对比</source>
        <translation>Compare again</translation>
    </message>
    <message>
        <source>（只读）</source>
        <translation> (read-only)</translation>
    </message>
    <message>
        <source>（文件超过 256 MiB，未打开: %1）</source>
        <translation>(file larger than 256 MiB, not opened: %1)</translation>
    </message>
    <message>
        <source>（无法打开: %1）</source>
        <translation>(cannot open: %1)</translation>
    </message>
    <message>
        <source>（未指定）</source>
        <translation>(not specified)</translation>
    </message>
    <message>
        <source>差异 #%1 / %2</source>
        <translation>Difference #%1 / %2</translation>
    </message>
    <message>
        <source>无匹配</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>已全部替换 %1 处</source>
        <translation>Replaced all %1 occurrences</translation>
    </message>
    <message>
        <source>

提示：扫描版 PDF 需要 OCR；旧版 .doc 请另存为 .docx。</source>
        <translation>

Note: scanned PDFs require OCR; save old .doc files as .docx.</translation>
    </message>
    <message>
        <source>  |  两侧文件都超过 4 MiB，只比较了各自的前 4 MiB</source>
        <translation>  |  Both files exceed 4 MiB; only the first 4 MiB of each were compared</translation>
    </message>
    <message>
        <source>  |  右侧文件超过 4 MiB，只比较了前 4 MiB</source>
        <translation>  |  The right file exceeds 4 MiB; only its first 4 MiB were compared</translation>
    </message>
    <message>
        <source>  |  左侧文件超过 4 MiB，只比较了前 4 MiB</source>
        <translation>  |  The left file exceeds 4 MiB; only its first 4 MiB were compared</translation>
    </message>
    <message>
        <source>%1 解析失败，无法进行结构化比较：

%2</source>
        <translation>%1 could not be parsed; structured comparison is not possible:

%2</translation>
    </message>
    <message>
        <source>Word 比较</source>
        <translation>Word comparison</translation>
    </message>
    <message>
        <source>按结构比较 %1：键/属性排序、忽略缩进与注释、忽略键顺序。
开启后显示规范化的只读视图，关闭即恢复原始内容。</source>
        <translation>Compare %1 by structure: keys and attributes sorted, indentation and comments ignored, key order ignored.
Shows a read-only canonical view; switching off restores the original content.</translation>
    </message>
    <message>
        <source>结构化比较（%1）</source>
        <translation>Structured compare (%1)</translation>
    </message>
    <message>
        <source>结构化比较（%1，只读）：差异块 %2  |  左 %3 行 / 右 %4 行</source>
        <translation>Structured compare (%1, read-only): difference blocks %2  |  Left %3 lines / Right %4 lines</translation>
    </message>
    <message>
        <source>（无法从文档提取文本）
%1</source>
        <translation>(cannot extract text from the document)
%1</translation>
    </message>
    <message>
        <source>（空文件）</source>
        <translation>(empty file)</translation>
    </message>
</context>
<context>
    <name>vexalo::FolderSyncWidget</name>
    <message>
        <source>%1没有需要同步的项目。%2</source>
        <translation>Nothing to synchronise%1.%2</translation>
    </message>
    <message>
        <source>
列表将重新扫描。</source>
        <translation>
The list will be scanned again.</translation>
    </message>
    <message>
        <source>
（有 %1 项内容冲突，已跳过）</source>
        <translation>
(%1 items with conflicting content were skipped)</translation>
    </message>
    <message>
        <source>交换左右</source>
        <translation>Swap left and right</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>双向互补：各自独有的文件复制到另一侧（内容冲突跳过）</source>
        <translation>Both ways: files found on one side only are copied to the other (conflicting content is skipped)</translation>
    </message>
    <message>
        <source>右侧目录（源/目标）</source>
        <translation>Right folder (source/target)</translation>
    </message>
    <message>
        <source>左侧目录（源/目标）</source>
        <translation>Left folder (source/target)</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>synchronise</translation>
    </message>
    <message>
        <source>同步完成</source>
        <translation>Synchronisation complete</translation>
    </message>
    <message>
        <source>同步已停止</source>
        <translation>Synchronisation stopped</translation>
    </message>
    <message>
        <source>同步结束（部分失败）</source>
        <translation>Synchronisation finished (some items failed)</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>展开</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>折叠</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>左右目录相互包含，无法%1</source>
        <translation>One folder contains the other; cannot %1</translation>
    </message>
    <message>
        <source>左右目录相同，无法%1</source>
        <translation>The two folders are the same; cannot %1</translation>
    </message>
    <message>
        <source>已停止：已处理 %1 / %2 项。</source>
        <translation>Stopped: %1 of %2 items processed.</translation>
    </message>
    <message>
        <source>已处理 %1 项。</source>
        <translation>%1 items processed.</translation>
    </message>
    <message>
        <source>已处理 %1 项，其中 %2 项失败。</source>
        <translation>%1 items processed, %2 of them failed.</translation>
    </message>
    <message>
        <source>总计: %1 | 相同: %2 | 不同: %3 | 仅左: %4 | 仅右: %5</source>
        <translation>Total: %1 | Same: %2 | Different: %3 | Left only: %4 | Right only: %5</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>扫描完成</source>
        <translation>Scan complete</translation>
    </message>
    <message>
        <source>把右侧新增/变化的文件复制到左侧</source>
        <translation>Copy new and changed files from the right to the left</translation>
    </message>
    <message>
        <source>把左侧新增/变化的文件复制到右侧</source>
        <translation>Copy new and changed files from the left to the right</translation>
    </message>
    <message>
        <source>文件夹同步</source>
        <translation>Folder sync</translation>
    </message>
    <message>
        <source>更新两者</source>
        <translation>Update both</translation>
    </message>
    <message>
        <source>更新右边</source>
        <translation>Update right</translation>
    </message>
    <message>
        <source>更新左边</source>
        <translation>Update left</translation>
    </message>
    <message>
        <source>正在停止...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>正在同步 %1 项...</source>
        <translation>Synchronising %1 items...</translation>
    </message>
    <message>
        <source>正在扫描...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>等待扫描...</source>
        <translation>Waiting for a scan...</translation>
    </message>
    <message>
        <source>让右侧与左侧完全一致（会删除右侧多余文件）</source>
        <translation>Make the right exactly like the left (deletes extra files on the right)</translation>
    </message>
    <message>
        <source>让左侧与右侧完全一致（会删除左侧多余文件）</source>
        <translation>Make the left exactly like the right (deletes extra files on the left)</translation>
    </message>
    <message>
        <source>请先扫描目录</source>
        <translation>Scan the folders first</translation>
    </message>
    <message>
        <source>请先选择左右目录</source>
        <translation>Choose the left and right folders first</translation>
    </message>
    <message>
        <source>选中的内容中</source>
        <translation> in the selection</translation>
    </message>
    <message>
        <source>选中范围内</source>
        <translation> within the selection</translation>
    </message>
    <message>
        <source>选择右侧目录</source>
        <translation>Choose the right folder</translation>
    </message>
    <message>
        <source>选择左侧目录</source>
        <translation>Choose the left folder</translation>
    </message>
    <message>
        <source>选择差异</source>
        <translation>Select differences</translation>
    </message>
    <message>
        <source>镜像会删除%1目标侧多余的 %2 项，确定继续吗？</source>
        <translation>The mirror will delete %2 extra items on the target side%1. Continue?</translation>
    </message>
    <message>
        <source>镜像到右边</source>
        <translation>Mirror to right</translation>
    </message>
    <message>
        <source>镜像到左边</source>
        <translation>Mirror to left</translation>
    </message>
    <message>
        <source>镜像同步</source>
        <translation>Mirror sync</translation>
    </message>
</context>
<context>
    <name>vexalo::FilePairPaths</name>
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
</context>
<context>
    <name>vexalo::WelcomeWidget</name>
    <message>
        <source>跨平台文件/文件夹对比工具 · 支持 Windows / Linux x86_64 / Linux arm64</source>
        <translation>Cross-platform file/folder comparison tool · Supports Windows / Linux x86_64 / Linux arm64</translation>
    </message>
    <message>
        <source>访问主页</source>
        <translation>Visit website</translation>
    </message>
    <message>
        <source>开始比较</source>
        <translation>Start comparing</translation>
    </message>
    <message>
        <source>文件夹对比</source>
        <translation>Folder comparison</translation>
    </message>
    <message>
        <source>对比两个目录，递归列出所有文件差异</source>
        <translation>Compare two folders and list every file difference recursively</translation>
    </message>
    <message>
        <source>文本对比</source>
        <translation>Text comparison</translation>
    </message>
    <message>
        <source>逐行对比两个文件，实时差异标记（可编辑）</source>
        <translation>Compare two files line by line with live difference marks (editable)</translation>
    </message>
    <message>
        <source>图像对比</source>
        <translation>Image comparison</translation>
    </message>
    <message>
        <source>并排/差异高亮，缩放平移与像素取色</source>
        <translation>Side by side or highlighted differences, zoom, pan and pixel colour picking</translation>
    </message>
    <message>
        <source>表格对比</source>
        <translation>Table comparison</translation>
    </message>
    <message>
        <source>CSV / Excel 单元格差异，支持主键列对齐</source>
        <translation>CSV / Excel cell differences, rows aligned by key columns</translation>
    </message>
    <message>
        <source>文件夹同步</source>
        <translation>Folder sync</translation>
    </message>
    <message>
        <source>单向/双向/镜像同步，预览后执行</source>
        <translation>One-way, two-way or mirror sync, run after a preview</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>比较准则、过滤器、主题颜色、默认路径</source>
        <translation>Comparison rules, filters, theme colours, default paths</translation>
    </message>
    <message>
        <source>最近会话</source>
        <translation>Recent sessions</translation>
    </message>
    <message>
        <source>搜索路径…</source>
        <translation>Search paths…</translation>
    </message>
    <message>
        <source>按左侧/右侧路径或时间搜索</source>
        <translation>Search by left/right path or time</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>按会话类型过滤</source>
        <translation>Filter by session type</translation>
    </message>
    <message>
        <source>重新开始比较</source>
        <translation>Compare again</translation>
    </message>
    <message>
        <source>清空记录</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>💡 提示：可以直接把文件夹或文件拖到窗口上开始对比</source>
        <translation>💡 Tip: you can drag folders or files onto the window to start comparing</translation>
    </message>
    <message>
        <source>打开（已打开则定位）</source>
        <translation>Open (focus if already open)</translation>
    </message>
    <message>
        <source>开始新的比较</source>
        <translation>Start a new comparison</translation>
    </message>
    <message>
        <source>暂无历史会话 — 打开一次对比后，记录会显示在这里</source>
        <translation>No recent sessions — they will appear here after you open a comparison</translation>
    </message>
    <message>
        <source>没有匹配的会话 — 试试其它关键字或筛选条件</source>
        <translation>No matching sessions — try another keyword or filter</translation>
    </message>
    <message>
        <source>%1
左侧: %2
右侧: %3
时间: %4</source>
        <translation>%1
Left: %2
Right: %3
Time: %4</translation>
    </message>
    <message>
        <source>

路径不存在：%1</source>
        <translation>

Path does not exist: %1</translation>
    </message>
</context>
<context>
    <name>vexalo::SessionManagerDialog</name>
    <message>
        <source>会话管理器</source>
        <translation>Session manager</translation>
    </message>
    <message>
        <source>&lt;b&gt;当前活动会话：%1&lt;/b&gt;</source>
        <translation>&lt;b&gt;Active session: %1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>激活所选</source>
        <translation>Activate selected</translation>
    </message>
    <message>
        <source>关闭所选</source>
        <translation>Close selected</translation>
    </message>
    <message>
        <source>关闭全部（除欢迎页）</source>
        <translation>Close all (except welcome page)</translation>
    </message>
</context>
<context>
    <name>vexalo::DiffViewWidget</name>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>该文件不包含可识别的 unified diff 内容。</source>
        <translation>The file contains no recognisable unified diff content.</translation>
    </message>
    <message>
        <source>◀ 上一处</source>
        <translation>◀ Previous</translation>
    </message>
    <message>
        <source>上一处差异 (Ctrl+P)</source>
        <translation>Previous difference (Ctrl+P)</translation>
    </message>
    <message>
        <source>下一处 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>下一处差异 (Ctrl+N)</source>
        <translation>Next difference (Ctrl+N)</translation>
    </message>
    <message>
        <source>采用历史版本</source>
        <translation>Take history</translation>
    </message>
    <message>
        <source>把当前差异块替换为历史版本内容</source>
        <translation>Replace the current block with the history version</translation>
    </message>
    <message>
        <source>拷贝到左侧</source>
        <translation>Copy to left</translation>
    </message>
    <message>
        <source>把当前差异块（工作副本）复制到左侧历史版本，仅本视图显示</source>
        <translation>Copy the current block (working copy) into the history version on the left; shown in this view only</translation>
    </message>
    <message>
        <source>全部采用</source>
        <translation>Take all</translation>
    </message>
    <message>
        <source>全部采用历史版本</source>
        <translation>Take the history version everywhere</translation>
    </message>
    <message>
        <source>保存工作副本</source>
        <translation>Save working copy</translation>
    </message>
    <message>
        <source>无法解析补丁：%1</source>
        <translation>Cannot parse the patch: %1</translation>
    </message>
    <message>
        <source>补丁文件：%1    共 %2 个文件</source>
        <translation>Patch file: %1    %2 files</translation>
    </message>
    <message>
        <source>%1    [%2]    新增 %3 行，删除 %4 行</source>
        <translation>%1    [%2]    lines added: %3, removed: %4</translation>
    </message>
    <message>
        <source>已显示统一 diff 文本</source>
        <translation>The unified diff text is shown</translation>
    </message>
    <message>
        <source>（此文件没有可显示的文本差异，可能是二进制文件或仅属性/模式变化）</source>
        <translation>(This file has no text difference to show; it may be binary or change only attributes or mode)</translation>
    </message>
    <message>
        <source>，已显示统一 diff 文本</source>
        <translation>; the unified diff text is shown</translation>
    </message>
    <message>
        <source>缺少 /patchpath，无法定位工作副本文件，已显示统一 diff 文本</source>
        <translation>/patchpath is missing, so the working-copy file cannot be located; the unified diff text is shown</translation>
    </message>
    <message>
        <source>无法打开工作副本文件：%1</source>
        <translation>Cannot open the working-copy file: %1</translation>
    </message>
    <message>
        <source>路径指向工作副本文件夹之外：%1</source>
        <translation>The path leads outside the working-copy folder: %1</translation>
    </message>
    <message>
        <source>%1（文件已删除，可采用历史版本并保存来恢复）</source>
        <translation>%1 (deleted; take the history version and save to restore it)</translation>
    </message>
    <message>
        <source>%1（新增文件）</source>
        <translation>%1 (new file)</translation>
    </message>
    <message>
        <source>文件是二进制，无法并列比较</source>
        <translation>The file is binary and cannot be compared side by side</translation>
    </message>
    <message>
        <source>工作副本与补丁的两侧都不能逐行对上，无法重建历史版本</source>
        <translation>The working copy matches neither side of the patch line for line; the history version cannot be rebuilt</translation>
    </message>
    <message>
        <source>%1    历史版本 %2 行 ↔ 工作副本 %3 行</source>
        <translation>%1    history %2 lines ↔ working copy %3 lines</translation>
    </message>
    <message>
        <source>无法写入历史版本文件</source>
        <translation>Cannot write the history version file</translation>
    </message>
    <message>
        <source>文件超过 256 MiB，无法并列比较</source>
        <translation>The file is larger than 256 MiB and cannot be compared side by side</translation>
    </message>
</context>
<context>
    <name>vexalo::ReportExport</name>
    <message>
        <source>导出报告</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>请先打开一个对比会话</source>
        <translation>Please open a comparison session first</translation>
    </message>
    <message>
        <source>HTML 报告 (*.html)</source>
        <translation>HTML report (*.html)</translation>
    </message>
    <message>
        <source>当前页面不支持导出报告。</source>
        <translation>The current page does not support exporting a report.</translation>
    </message>
    <message>
        <source>无法写入文件：
%1</source>
        <translation>Cannot write file:
%1</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::DuplicateDetectMultiDialog</name>
    <message>
        <source>文本查重结果:</source>
        <translation>文本查重结果:</translation>
    </message>
    <message>
        <source>(点击查看)</source>
        <translation>(点击查看)</translation>
    </message>
    <message>
        <source>文本结果 %1 条</source>
        <translation>文本结果 %1 条</translation>
    </message>
    <message>
        <source>图像查重结果:</source>
        <translation>图像查重结果:</translation>
    </message>
    <message>
        <source>图像结果 %1 组</source>
        <translation>图像结果 %1 组</translation>
    </message>
    <message>
        <source>查重完成：未找到相似内容。</source>
        <translation>查重完成：未找到相似内容。</translation>
    </message>
    <message>
        <source>查重完成：</source>
        <translation>查重完成：</translation>
    </message>
    <message>
        <source>查重完成：未找到相似内容（可尝试降低相似度阈值）。</source>
        <translation>查重完成：未找到相似内容（可尝试降低相似度阈值）。</translation>
    </message>
    <message>
        <source>多文件图文查重</source>
        <translation>多文件图文查重</translation>
    </message>
    <message>
        <source>排除文件列表(允许重复的内容)</source>
        <translation>排除文件列表(允许重复的内容)</translation>
    </message>
    <message>
        <source>打开查重配置文件</source>
        <translation>打开查重配置文件</translation>
    </message>
    <message>
        <source>另存查重配置文件</source>
        <translation>另存查重配置文件</translation>
    </message>
    <message>
        <source>开始运行</source>
        <translation>开始运行</translation>
    </message>
    <message>
        <source>开始查重，结果在右侧显示</source>
        <translation>开始查重，结果在右侧显示</translation>
    </message>
    <message>
        <source>文本查重结果(点击查看)</source>
        <translation>文本查重结果(点击查看)</translation>
    </message>
    <message>
        <source>图像查重结果(点击查看)</source>
        <translation>图像查重结果(点击查看)</translation>
    </message>
    <message>
        <source>文本采样最小长度</source>
        <translation>文本采样最小长度</translation>
    </message>
    <message>
        <source>图文相似度阈值</source>
        <translation>图文相似度阈值</translation>
    </message>
    <message>
        <source>图采样精度</source>
        <translation>图采样精度</translation>
    </message>
    <message>
        <source>图采样插值模式</source>
        <translation>图采样插值模式</translation>
    </message>
    <message>
        <source>图采样哈希算法</source>
        <translation>图采样哈希算法</translation>
    </message>
    <message>
        <source>左侧文件列表</source>
        <translation>左侧文件列表</translation>
    </message>
    <message>
        <source>右侧文件列表</source>
        <translation>右侧文件列表</translation>
    </message>
    <message>
        <source>请添加左侧/右侧文件后点击“开始运行”。</source>
        <translation>请添加左侧/右侧文件后点击“开始运行”。</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>查重配置文件</source>
        <translation>查重配置文件</translation>
    </message>
    <message>
        <source>查重配置文件格式不正确。</source>
        <translation>查重配置文件格式不正确。</translation>
    </message>
    <message>
        <source>保存文件失败：%1</source>
        <translation>保存文件失败：%1</translation>
    </message>
    <message>
        <source>正在查重…</source>
        <translation>正在查重…</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::InputChecks</name>
    <message>
        <source>请输入合适的精度值。</source>
        <translation>请输入合适的精度值。</translation>
    </message>
    <message>
        <source>精度值需要大于 8。</source>
        <translation>精度值需要大于 8。</translation>
    </message>
    <message>
        <source>精度值不能大于 256。</source>
        <translation>精度值不能大于 256。</translation>
    </message>
    <message>
        <source>请输入合适的阈值 (0,99)。</source>
        <translation>请输入合适的阈值 (0,99)。</translation>
    </message>
    <message>
        <source>请输入合适的文本采样最小长度。</source>
        <translation>请输入合适的文本采样最小长度。</translation>
    </message>
    <message>
        <source>请输入合适的文件夹路径。</source>
        <translation>请输入合适的文件夹路径。</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::SamplingChoices</name>
    <message>
        <source>默认 - 快</source>
        <translation>默认 - 快</translation>
    </message>
    <message>
        <source>最邻近 - 快</source>
        <translation>最邻近 - 快</translation>
    </message>
    <message>
        <source>高质量双线性 - 慢</source>
        <translation>高质量双线性 - 慢</translation>
    </message>
    <message>
        <source>高质量双立方 - 慢</source>
        <translation>高质量双立方 - 慢</translation>
    </message>
    <message>
        <source>差值哈希</source>
        <translation>差值哈希</translation>
    </message>
    <message>
        <source>均值哈希</source>
        <translation>均值哈希</translation>
    </message>
    <message>
        <source>感知哈希</source>
        <translation>感知哈希</translation>
    </message>
</context>
<context>
    <name>vexalo::dupdetect::SimilarImagesDialog</name>
    <message>
        <source>有效图片不足 2 张（当前 %1 张），无法查重。</source>
        <translation>有效图片不足 2 张（当前 %1 张），无法查重。</translation>
    </message>
    <message>
        <source>有效图片 %1 张（含子目录），未找到相似度达到阈值的图像（可尝试降低阈值）。</source>
        <translation>有效图片 %1 张（含子目录），未找到相似度达到阈值的图像（可尝试降低阈值）。</translation>
    </message>
    <message>
        <source>有效图片 %1 张（含子目录），找到 %2 组相似图像。</source>
        <translation>有效图片 %1 张（含子目录），找到 %2 组相似图像。</translation>
    </message>
    <message>
        <source>重复图像文件检测</source>
        <translation>重复图像文件检测</translation>
    </message>
    <message>
        <source>选择目录...</source>
        <translation>选择目录...</translation>
    </message>
    <message>
        <source>选择图像文件所在的目录</source>
        <translation>选择图像文件所在的目录</translation>
    </message>
    <message>
        <source>图片目录</source>
        <translation>图片目录</translation>
    </message>
    <message>
        <source>有效图片数：</source>
        <translation>有效图片数：</translation>
    </message>
    <message>
        <source>范围：大于 8。</source>
        <translation>范围：大于 8。</translation>
    </message>
    <message>
        <source>用途：采样时将图片缩放至 “精度 * 精度”。</source>
        <translation>用途：采样时将图片缩放至 “精度 * 精度”。</translation>
    </message>
    <message>
        <source>注意：不要设置得太大以免耗尽内存。</source>
        <translation>注意：不要设置得太大以免耗尽内存。</translation>
    </message>
    <message>
        <source>图片缩放时的插值模式</source>
        <translation>图片缩放时的插值模式</translation>
    </message>
    <message>
        <source>计算图片哈希时使用的算法</source>
        <translation>计算图片哈希时使用的算法</translation>
    </message>
    <message>
        <source>范围：0-99%。</source>
        <translation>范围：0-99%。</translation>
    </message>
    <message>
        <source>用途：返回大于阈值的结果。</source>
        <translation>用途：返回大于阈值的结果。</translation>
    </message>
    <message>
        <source>注意：当图片数量较多时，不要使用低阈值，以免耗时太长。</source>
        <translation>注意：当图片数量较多时，不要使用低阈值，以免耗时太长。</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>采样精度</source>
        <translation>采样精度</translation>
    </message>
    <message>
        <source>采样插值模式</source>
        <translation>采样插值模式</translation>
    </message>
    <message>
        <source>采样哈希算法</source>
        <translation>采样哈希算法</translation>
    </message>
    <message>
        <source>相似度阈值</source>
        <translation>相似度阈值</translation>
    </message>
    <message>
        <source>空</source>
        <translation>空</translation>
    </message>
    <message>
        <source>请选择包含图片的目录，然后点击“运行”。</source>
        <translation>请选择包含图片的目录，然后点击“运行”。</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>正在检测…</source>
        <translation>正在检测…</translation>
    </message>
</context>
<context>
    <name>vexalo::EventLogDialog</name>
    <message>
        <source>事件日志</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存到文件...</source>
        <translation>Save to file...</translation>
    </message>
    <message>
        <source>保存日志</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>日志文件 (*.log);;所有文件 (*)</source>
        <translation>Log files (*.log);;All files (*)</translation>
    </message>
</context>
<context>
    <name>vexalo::SettingsDialog</name>
    <message>
        <source>Vexalo 设置</source>
        <translation>Vexalo Settings</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>时间 + 大小（快速）</source>
        <translation>Time + size (fast)</translation>
    </message>
    <message>
        <source>CRC 校验</source>
        <translation>CRC checksum</translation>
    </message>
    <message>
        <source>二进制精确比对</source>
        <translation>Exact binary comparison</translation>
    </message>
    <message>
        <source>规则模式（文本）</source>
        <translation>Rule mode (text)</translation>
    </message>
    <message>
        <source>默认比较准则:</source>
        <translation>Default comparison criteria:</translation>
    </message>
    <message>
        <source>递归子目录</source>
        <translation>Recurse subfolders</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>文件修改时间容差，默认允许 1 秒</source>
        <translation>Tolerance for file modification times; 1 second by default</translation>
    </message>
    <message>
        <source>时间容差:</source>
        <translation>Time tolerance:</translation>
    </message>
    <message>
        <source> 项</source>
        <translation> items</translation>
    </message>
    <message>
        <source>欢迎页「最近会话」最多保存与显示的条数（默认 32）</source>
        <translation>How many entries the welcome page keeps and shows under “Recent sessions” (default 32)</translation>
    </message>
    <message>
        <source>最近会话条数:</source>
        <translation>Recent session limit:</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>界面语言，切换后需重启应用生效</source>
        <translation>Interface language; takes effect after restarting the application</translation>
    </message>
    <message>
        <source>界面语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>切换语言后需要重启 Vexalo 才能生效。</source>
        <translation>A language change takes effect after Vexalo is restarted.</translation>
    </message>
    <message>
        <source>过滤器</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>*.js;*.ts;*.json</source>
        <translation>*.js;*.ts;*.json</translation>
    </message>
    <message>
        <source>包含模式:</source>
        <translation>Include patterns:</translation>
    </message>
    <message>
        <source>!node_modules;!.git</source>
        <translation>!node_modules;!.git</translation>
    </message>
    <message>
        <source>排除模式:</source>
        <translation>Exclude patterns:</translation>
    </message>
    <message>
        <source>提示：分号分隔多个 glob 模式，! 开头表示排除</source>
        <translation>Tip: separate glob patterns with semicolons; a leading ! excludes</translation>
    </message>
    <message>
        <source>颜色主题</source>
        <translation>Colors &amp;&amp; theme</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow system</translation>
    </message>
    <message>
        <source>主题模式:</source>
        <translation>Theme mode:</translation>
    </message>
    <message>
        <source>差异颜色（点击按钮自定义）</source>
        <translation>Difference colors (click a button to customize)</translation>
    </message>
    <message>
        <source>相同</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>相同:</source>
        <translation>Same:</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>不同:</source>
        <translation>Different:</translation>
    </message>
    <message>
        <source>仅左</source>
        <translation>Left only</translation>
    </message>
    <message>
        <source>仅左侧有:</source>
        <translation>Left only:</translation>
    </message>
    <message>
        <source>仅右</source>
        <translation>Right only</translation>
    </message>
    <message>
        <source>仅右侧有:</source>
        <translation>Right only:</translation>
    </message>
    <message>
        <source>文本对比</source>
        <translation>Text comparison</translation>
    </message>
    <message>
        <source>Myers（精确）</source>
        <translation>Myers (exact)</translation>
    </message>
    <message>
        <source>Patience（智能长文件）</source>
        <translation>Patience (smart, long files)</translation>
    </message>
    <message>
        <source>默认算法:</source>
        <translation>Default algorithm:</translation>
    </message>
    <message>
        <source>忽略空白差异</source>
        <translation>Ignore whitespace differences</translation>
    </message>
    <message>
        <source>忽略行尾（CR/LF）</source>
        <translation>Ignore line endings (CR/LF)</translation>
    </message>
    <message>
        <source>Tab 宽度:</source>
        <translation>Tab width:</translation>
    </message>
    <message>
        <source>比较内容字体:</source>
        <translation>Comparison content font:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>字号:</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>文档对比</source>
        <translation>Document comparison</translation>
    </message>
    <message>
        <source>提取文本比较（内置，只读）</source>
        <translation>Compare extracted text (built in, read-only)</translation>
    </message>
    <message>
        <source>使用 Word / WPS 原生比较</source>
        <translation>Use the native Word / WPS comparison</translation>
    </message>
    <message>
        <source>打开 Word 文档时的默认比较方式</source>
        <translation>How Word documents are compared by default</translation>
    </message>
    <message>
        <source>Word 文档比较方式:</source>
        <translation>Word document comparison:</translation>
    </message>
    <message>
        <source>未安装 Word / WPS 时自动使用提取文本比较；PDF 始终使用提取文本比较。</source>
        <translation>Without Word / WPS the extracted text is compared; PDF files always compare their extracted text.</translation>
    </message>
    <message>
        <source>目录对比</source>
        <translation>Folder comparison</translation>
    </message>
    <message>
        <source>列表字体:</source>
        <translation>List font:</translation>
    </message>
    <message>
        <source>列表字号:</source>
        <translation>List font size:</translation>
    </message>
    <message>
        <source>默认路径</source>
        <translation>Default paths</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>左侧默认路径:</source>
        <translation>Default left path:</translation>
    </message>
    <message>
        <source>右侧默认路径:</source>
        <translation>Default right path:</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choose color</translation>
    </message>
    <message>
        <source>选择默认左侧路径</source>
        <translation>Choose default left path</translation>
    </message>
    <message>
        <source>选择默认右侧路径</source>
        <translation>Choose default right path</translation>
    </message>
</context>
<context>
    <name>vexalo::VersionCompareDialog</name>
    <message>
        <source>版本库比较（Git / SVN）</source>
        <translation>Compare Revisions (Git / SVN)</translation>
    </message>
    <message>
        <source>仓库或工作副本的本地目录</source>
        <translation>Local folder of the repository or working copy</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>仓库目录：</source>
        <translation>Repository:</translation>
    </message>
    <message>
        <source>自动识别</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>左侧版本：</source>
        <translation>Left revision:</translation>
    </message>
    <message>
        <source>右侧版本：</source>
        <translation>Right revision:</translation>
    </message>
    <message>
        <source>版本可填分支 / 标签 / 提交号，或“工作区”（含未提交修改）。</source>
        <translation>A revision may be a branch, tag or commit, or "Working tree" (with uncommitted changes).</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择仓库目录</source>
        <translation>Choose the repository folder</translation>
    </message>
    <message>
        <source>请选择有效的仓库目录。</source>
        <translation>Choose a valid repository folder.</translation>
    </message>
    <message>
        <source>请填写左右两侧的版本。</source>
        <translation>Enter the revisions of both sides.</translation>
    </message>
    <message>
        <source>无法识别仓库类型（未找到 .git / .svn），请手动选择类型。</source>
        <translation>The kind of repository is not known (no .git / .svn found); choose the kind.</translation>
    </message>
    <message>
        <source>正在导出 %1 与 %2 ...</source>
        <translation>Exporting %1 and %2 ...</translation>
    </message>
    <message>
        <source>正在导出 %1 ...</source>
        <translation>Exporting %1 ...</translation>
    </message>
    <message>
        <source>导出失败。</source>
        <translation>Export failed.</translation>
    </message>
</context>
<context>
    <name>vexalo::VcsTools</name>
    <message>
        <source>工作区</source>
        <translation>Working tree</translation>
    </message>
    <message>
        <source>无法启动 %1（是否已安装？）</source>
        <translation>Could not start %1 (is it installed?)</translation>
    </message>
    <message>
        <source>%1 执行超时。</source>
        <translation>%1 timed out.</translation>
    </message>
    <message>
        <source>%1 执行失败：
%2</source>
        <translation>%1 failed:
%2</translation>
    </message>
    <message>
        <source>请填写左右两侧的版本。</source>
        <translation>Enter the revisions of both sides.</translation>
    </message>
    <message>
        <source>版本不能以“-”开头：%1</source>
        <translation>A revision cannot begin with "-": %1</translation>
    </message>
    <message>
        <source>复制文件失败：%1</source>
        <translation>Copying the file failed: %1</translation>
    </message>
    <message>
        <source>无法创建临时目录：%1</source>
        <translation>Could not create the temporary folder: %1</translation>
    </message>
</context>
<context>
    <name>vexalo::CopyProgress</name>
    <message>
        <source>正在%1%2：%3 / %4</source>
        <translation>%1%2: %3 / %4</translation>
    </message>
    <message>
        <source>正在%1%2...</source>
        <translation>%1%2...</translation>
    </message>
    <message>
        <source>复制/移动</source>
        <translation>Copying/moving</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Moving</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copying</translation>
    </message>
    <message>
        <source>到右侧</source>
        <translation> to the right</translation>
    </message>
    <message>
        <source>到左侧</source>
        <translation> to the left</translation>
    </message>
    <message>
        <source>已复制到右侧：成功 %1 项，失败 %2 项</source>
        <translation>Copied to the right: %1 succeeded, %2 failed</translation>
    </message>
    <message>
        <source>已复制到左侧：成功 %1 项，失败 %2 项</source>
        <translation>Copied to the left: %1 succeeded, %2 failed</translation>
    </message>
    <message>
        <source>已移动到右侧：成功 %1 项，失败 %2 项</source>
        <translation>Moved to the right: %1 succeeded, %2 failed</translation>
    </message>
    <message>
        <source>已移动到左侧：成功 %1 项，失败 %2 项</source>
        <translation>Moved to the left: %1 succeeded, %2 failed</translation>
    </message>
    <message>
        <source>正在复制到右侧...</source>
        <translation>Copying to the right...</translation>
    </message>
    <message>
        <source>正在复制到左侧...</source>
        <translation>Copying to the left...</translation>
    </message>
    <message>
        <source>正在移动到右侧...</source>
        <translation>Moving to the right...</translation>
    </message>
    <message>
        <source>正在移动到左侧...</source>
        <translation>Moving to the left...</translation>
    </message>
</context>
<context>
    <name>vexalo::FileGuard</name>
    <message>
        <source>复制</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>move</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>左右目录相同，无法%1</source>
        <translation>The left and right folders are the same; cannot %1</translation>
    </message>
    <message>
        <source>左右目录相互包含，无法%1</source>
        <translation>One of the two folders lies inside the other; cannot %1</translation>
    </message>
</context>
<context>
    <name>vexalo::FolderPatch</name>
    <message>
        <source>补丁已保存：
%1</source>
        <translation>Patch saved:
%1</translation>
    </message>
    <message>
        <source>

以下文件未能写入补丁（共 %1 个）：
%2</source>
        <translation>

Files left out of the patch (%1 in all):
%2</translation>
    </message>
    <message>
        <source>已更新: %1    新增: %2    删除: %3    失败: %4</source>
        <translation>Updated: %1    Added: %2    Deleted: %3    Failed: %4</translation>
    </message>
</context>
</TS>
