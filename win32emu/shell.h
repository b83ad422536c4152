#pragma once

#include "win32emu/com.h"

#include <cstdint>
#include <string>
#include <vector>

// The shell's side of a context-menu handler: the selection as a dropped-file list, the handler
// interfaces, menus and menu bitmaps.

// A dropped-file list: this header, then the paths, each ended by a NUL, and one more NUL.
struct POINT {
    LONG x;
    LONG y;
};
struct DROPFILES {
    DWORD pFiles; // offset of the first path from the start of the header
    POINT pt;
    BOOL fNC;
    BOOL fWide;   // UTF-16 paths when set, else 8-bit ones
};
struct HDROP__;
using HDROP = HDROP__*;

// The number of paths for index 0xFFFFFFFF; else the length of path `index` (NUL not counted)
// for a null buffer, or the units copied into the buffer (at most units - 1, then a NUL). 0 for
// an index past the end.
UINT DragQueryFileW(HDROP drop, UINT index, WCHAR* buffer, UINT units);

namespace win32emu {

// A dropped-file list of these paths in a new global block (UTF-16), as a shell hands it over.
HGLOBAL makeDropFiles(const std::vector<WString>& paths);

} // namespace win32emu

// Menus belong to the host: a menu handle is a table of callbacks that the host fills.
struct MENUITEMINFOW;
struct MenuCallbacks {
    // Inserts an item before `item` (a position when byPosition is set); non-zero on success.
    BOOL (*insertItem)(void* self, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
    void* self;
};
using HMENU = MenuCallbacks*;

// A bitmap is our own record of 32-bit pixels: blue, green, red, alpha per pixel, rows top-down,
// colours premultiplied by alpha.
struct Bitmap {
    int width;
    int height;
    int stride;         // bytes per row
    std::uint8_t* bgra;
};
using HBITMAP = Bitmap*;

// A zeroed bitmap of that size; null for a size below 1 or when memory is short.
HBITMAP createBitmap(int width, int height);
BOOL DeleteObject(HBITMAP bitmap);

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    UINT_PTR dwItemData;
    WCHAR* dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);

// Context-menu handler.
constexpr UINT CMF_NORMAL = 0x0000;
constexpr UINT CMF_DEFAULTONLY = 0x0001;

constexpr UINT GCS_VERBA = 0x0000;
constexpr UINT GCS_HELPTEXTA = 0x0001;
constexpr UINT GCS_VALIDATEA = 0x0002;
constexpr UINT GCS_VERBW = 0x0004;
constexpr UINT GCS_HELPTEXTW = 0x0005;
constexpr UINT GCS_VALIDATEW = 0x0006;

struct CMINVOKECOMMANDINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    const CHAR* lpVerb;       // a verb, or an entry offset in its low word
    const CHAR* lpParameters;
    const CHAR* lpDirectory;
    int nShow;
    DWORD dwHotKey;
    void* hIcon;
};

// An entry offset passed where a verb string may stand.
inline const CHAR* MAKEINTRESOURCEA(std::uint16_t offset)
{
    return reinterpret_cast<const CHAR*>(static_cast<std::uintptr_t>(offset));
}

struct ITEMIDLIST;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

class IShellExtInit : public IUnknown {
public:
    virtual HRESULT Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY progId) = 0;

protected:
    ~IShellExtInit() = default;
};

class IContextMenu : public IUnknown {
public:
    virtual HRESULT QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, UINT flags) = 0;
    virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* info) = 0;
    virtual HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT* reserved, CHAR* buffer, UINT units) = 0;

protected:
    ~IContextMenu() = default;
};

// Change notification: tells the shell that file associations changed. Appends the line
// "ASSOCCHANGED" to the file named by VX_EMU_SHELL_NOTIFY_LOG when that is set.
constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
constexpr UINT SHCNF_IDLIST = 0x0000;
void SHChangeNotify(LONG event, UINT flags, const void* item1, const void* item2);

// Path and string helpers of the shell.
// The final component: the text after the last separator that something other than separators
// follows (so "a/b/" gives "b/"), the whole path when there is none.
const WCHAR* PathFindFileNameW(const WCHAR* path);
// Copies at most units - 1 units and a NUL; a surrogate pair is never split.
WCHAR* lstrcpynW(WCHAR* target, const WCHAR* source, int units);

// System metrics: the small-icon width is VX_EMU_SM_CXSMICON, read at each call (16 when unset).
constexpr int SM_CXSMICON = 49;
int GetSystemMetrics(int index);
