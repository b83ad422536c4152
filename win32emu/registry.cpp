/*
 * Keeps registry keys and values in two INI files. locate maps a key path to a store and a group,
 * an open HKEY remembers just that pair, and valueKey joins the group with a value name into a
 * document key. No call keeps file contents for the next: each reads the store's file again
 * through load, and those that change something edit the document and write it back with save. A
 * failed load ends a change before save, so a file that could not be read is not replaced.
 */
#include "win32emu/registry.h"

#include "win32emu/files.h"
#include "win32emu/inicodec.h"
#include "win32emu/utf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace win32emu {
namespace {

enum class Store { Settings, Registry };

} // namespace
} // namespace win32emu

// What an open handle points to. It is created by RegOpenKeyExW or RegCreateKeyExW, belongs to the
// caller and is freed by RegCloseKey.
struct HKEY__ {
    win32emu::Store store;
    win32emu::WString group; // the group of the key's values, '/' between its parts
};

namespace win32emu {
namespace {

// 16 * 1,048,576 = 16,777,216 bytes, the limit handed to each read of a store file.
constexpr size_t maxStoreFile = 16u << 20;

// Must stay in lower case, because locate compares it with the lower-cased path.
const std::u16string_view settingsKeyPrefix = u"software\\vexalo\\vexalo";
const std::u16string_view registryRootGroup = u"HKEY_CURRENT_USER";

std::string storePath(Store store)
{
    return store == Store::Settings ? settingsFilePath() : registryFilePath();
}

// The store and group of a key path below HKEY_CURRENT_USER; false for an empty path.
bool locate(LPCWSTR subKey, Store* store, WString* group)
{
    // Trailing backslashes are dropped first, so "Software\A\" and "Software\A" name the same
    // group, and a path of backslashes alone counts as empty.
    WString path(subKey);
    while (!path.empty() && path.back() == u'\\')
        path.pop_back();
    if (path.empty())
        return false;
    // Only the comparison ignores case; the group is cut from the path as given. The prefix must
    // end at the end of the path or at a backslash: "Software\Vexalo\Vexalo\Recent\Files" gives
    // the Settings group "Recent/Files", while "Software\Vexalo\VexaloX" goes to the Registry
    // store as "HKEY_CURRENT_USER/Software/Vexalo/VexaloX". The prefix path itself gives the empty
    // group.
    const WString lower = asciiLower(path);
    const bool settings = lower.compare(0, settingsKeyPrefix.size(), settingsKeyPrefix) == 0
                          && (lower.size() == settingsKeyPrefix.size() || lower[settingsKeyPrefix.size()] == u'\\');
    if (settings) {
        *store = Store::Settings;
        *group = path.size() > settingsKeyPrefix.size() ? path.substr(settingsKeyPrefix.size() + 1) : WString();
    } else {
        *store = Store::Registry;
        *group = WString(registryRootGroup) + u'/' + path;
    }
    for (char16_t& c : *group) {
        if (c == u'\\')
            c = u'/';
    }
    return true;
}

// In the group "A/B" the name "x" gives "A/B/x"; in the empty group it gives "x" alone. Only the
// Registry store renames an empty name or "." to "Default".
WString valueKey(HKEY key, LPCWSTR name)
{
    WString valueName = name ? WString(name) : WString();
    if (key->store == Store::Registry && (valueName.empty() || valueName == u"."))
        valueName = u"Default";
    return key->group.empty() ? valueName : key->group + u'/' + valueName;
}

// The store's file as a document: ERROR_SUCCESS when read or when there is no file yet (an empty
// document), ERROR_ACCESS_DENIED when a file is there but cannot be read whole.
LONG load(Store store, IniDocument* document)
{
    const std::string path = storePath(store);
    std::string bytes;
    if (readFileLimited(path, maxStoreFile, &bytes)) {
        *document = IniDocument(std::move(bytes));
        return ERROR_SUCCESS;
    }
    struct stat st;
    // lstat looks at the link itself, so a symbolic link to a missing file counts as a file that
    // is there and gives ERROR_ACCESS_DENIED, not an empty document that a later save would put in
    // its place.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        *document = IniDocument();
        return ERROR_SUCCESS;
    }
    return ERROR_ACCESS_DENIED;
}

// Every failure to write is reported as ERROR_ACCESS_DENIED, whatever its cause.
LONG save(Store store, const IniDocument& document)
{
    return writeFileAtomic(storePath(store), document.bytes(), nullptr) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The store and group of a key below HKEY_CURRENT_USER, with the store's file loaded.
LONG loadKey(HKEY root, LPCWSTR subKey, LONG notThere, Store* store, WString* group, IniDocument* document)
{
    // The caller picks the code for a wrong root or an empty path: RegCreateKeyExW passes
    // ERROR_INVALID_PARAMETER, RegDeleteTreeW ERROR_FILE_NOT_FOUND.
    if (root != HKEY_CURRENT_USER || !locate(subKey, store, group))
        return notThere;
    return load(*store, document);
}

// HKEY_CURRENT_USER is no HKEY__ made by this code, so it must not be dereferenced or deleted.
// Other pointers are taken at their word: a key must not be used after RegCloseKey.
bool isKey(HKEY key)
{
    return key && key != HKEY_CURRENT_USER;
}

} // namespace

std::string settingsFilePath()
{
    return configFolder() + "/Vexalo/Vexalo.conf";
}

std::string registryFilePath()
{
    return configFolder() + "/Vexalo/Registry.ini";
}

} // namespace win32emu

using namespace win32emu;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, HKEY* result)
{
    if (!result || !subKey)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store store;
    WString group;
    if (root != HKEY_CURRENT_USER || !locate(subKey, &store, &group))
        return ERROR_FILE_NOT_FOUND;
    // Keys of the main program's settings are always there; the others while they hold a value.
    if (store == Store::Registry) {
        IniDocument document;
        // A file that cannot be read looks the same to the caller as a missing key.
        if (load(store, &document) != ERROR_SUCCESS || !document.hasGroup(group))
            return ERROR_FILE_NOT_FOUND;
    }
    *result = new HKEY__{store, group};
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, WCHAR*, DWORD, REGSAM, const void*, HKEY* result,
                     DWORD* disposition)
{
    if (!result || !subKey)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store store;
    WString group;
    IniDocument document;
    // A key without values leaves no trace in the files; it comes into being with its first value.
    const LONG rc = loadKey(root, subKey, ERROR_INVALID_PARAMETER, &store, &group, &document);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Creating the same key twice without setting a value in between reports REG_CREATED_NEW_KEY
    // both times.
    if (disposition)
        *disposition = document.hasGroup(group) ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = new HKEY__{store, group};
    return ERROR_SUCCESS;
}

// Builds the whole value in payload first, then reports its type and size. Without data only those
// are given back, so a caller can ask for the size and then call again with a buffer.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (!isKey(key))
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    IniDocument document;
    IniValue value;
    // An unreadable file and a missing value give the same code here, unlike in the functions that
    // write.
    if (load(key->store, &document) != ERROR_SUCCESS || !document.value(valueKey(key, name), &value))
        return ERROR_FILE_NOT_FOUND;

    std::u16string payload;
    DWORD valueType = REG_SZ;
    switch (value.kind) {
    case IniValue::Kind::String:
        // The NUL counts in the size: "abc" takes 4 units, 8 bytes.
        payload = value.text + u'\0';
        break;
    case IniValue::Kind::StringList:
        valueType = REG_MULTI_SZ;
        // Each item ends with a NUL and one more closes the list: "a" and "bc" take 2 + 3 + 1 = 6
        // units, 12 bytes. An empty list is a single NUL.
        for (const WString& item : value.list)
            payload += item + u'\0';
        payload += u'\0';
        break;
    case IniValue::Kind::Other:
        valueType = REG_BINARY;
        // The raw text goes out as UTF-16 units without a closing NUL.
        payload = value.text;
        break;
    }
    const DWORD needed = static_cast<DWORD>(payload.size() * sizeof(char16_t));
    if (type)
        *type = valueType;
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    // A buffer that is too small is left untouched; size then tells how many bytes are needed.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, payload.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!isKey(key))
        return ERROR_INVALID_HANDLE;
    // Only the text reaches the file, not the type, so a REG_EXPAND_SZ value is not marked as
    // such.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || (!data && size > 0))
        return ERROR_INVALID_PARAMETER;
    // An odd last byte is dropped: a size of 7 gives 3 units. The bytes are copied because data
    // need not be aligned for char16_t.
    WString text(size / sizeof(char16_t), u'\0');
    if (size > 0)
        std::memcpy(&text[0], data, text.size() * sizeof(char16_t));
    // The text ends at its first NUL, so callers may count the closing NUL in size or leave it
    // out.
    const size_t nul = text.find(u'\0');
    if (nul != WString::npos)
        text.resize(nul);
    IniDocument document;
    const LONG rc = load(key->store, &document);
    if (rc != ERROR_SUCCESS)
        return rc;
    document.setString(valueKey(key, name), text);
    return save(key->store, document);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    if (!isKey(key))
        return ERROR_INVALID_HANDLE;
    IniDocument document;
    const LONG rc = load(key->store, &document);
    if (rc != ERROR_SUCCESS)
        return rc;
    // When nothing was removed the file is not rewritten.
    if (!document.remove(valueKey(key, name)))
        return ERROR_FILE_NOT_FOUND;
    return save(key->store, document);
}

LONG RegDeleteTreeW(HKEY root, LPCWSTR subKey)
{
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    Store store;
    WString group;
    IniDocument document;
    const LONG rc = loadKey(root, subKey, ERROR_FILE_NOT_FOUND, &store, &group, &document);
    if (rc != ERROR_SUCCESS)
        return rc;
    // For the path "Software\Vexalo\Vexalo" the group is empty, and every key lies in the empty
    // group, so this clears all values of the settings file.
    if (!document.removeGroup(group))
        return ERROR_FILE_NOT_FOUND;
    return save(store, document);
}

LONG RegCloseKey(HKEY key)
{
    if (!isKey(key))
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

namespace win32emu {

WString readStringValue(HKEY root, const WString& subKey, const WString& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return WString();
    WString text;
    // A value that grows between the two calls is asked for again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            break;
        // One spare unit beyond the size reported: for "abc" 8 / 2 + 1 = 5 units are offered, and
        // the second call sets got back to 8. The spare unit also keeps the buffer from being
        // empty.
        WString buffer(size / sizeof(WCHAR) + 1, u'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
        const LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &got);
        if (rc == ERROR_MORE_DATA)
            continue;
        // The type is checked again because the file may have changed between the two calls.
        if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            buffer.resize(std::min<size_t>(buffer.size(), got / sizeof(WCHAR)));
            text = buffer.substr(0, buffer.find(u'\0'));
        }
        break;
    }
    // Every way out of the loop leads here, so the key is closed on failure too; after four
    // attempts that all found a larger value the text is empty.
    RegCloseKey(key);
    return text;
}

} // namespace win32emu
