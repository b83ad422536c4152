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
</context>
</TS>
