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
</TS>
