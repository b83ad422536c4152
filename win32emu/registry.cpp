#include "win32emu/registry.h"

#include "win32emu/files.h"
#include "win32emu/inicodec.h"
#include "win32emu/utf.h"

#include <cstring>

struct HKEY__ {
    win32emu::WString group; // the settings group, '/' between its parts
};

namespace win32emu {
namespace {

constexpr size_t maxSettingsFile = 16u << 20;

const std::u16string_view settingsKeyPrefix = u"software\\vexalo\\vexalo\\";

WString settingsKey(HKEY key, LPCWSTR name)
{
    return key->group + u'/' + (name ? WString(name) : WString());
}

bool loadSettings(IniDocument* document)
{
    std::string bytes;
    if (!readFileLimited(settingsFilePath(), maxSettingsFile, &bytes))
        return false;
    *document = IniDocument(std::move(bytes));
    return true;
}

} // namespace

std::string settingsFilePath()
{
    return configFolder() + "/Vexalo/Vexalo.conf";
}

} // namespace win32emu

using namespace win32emu;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, HKEY* result)
{
    if (!result || !subKey)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (root != HKEY_CURRENT_USER)
        return ERROR_FILE_NOT_FOUND;
    const WString path(subKey);
    const WString lower = asciiLower(path);
    if (lower.size() <= settingsKeyPrefix.size() || lower.compare(0, settingsKeyPrefix.size(), settingsKeyPrefix) != 0)
        return ERROR_FILE_NOT_FOUND;
    WString group = path.substr(settingsKeyPrefix.size());
    for (char16_t& c : group) {
        if (c == u'\\')
            c = u'/';
    }
    *result = new HKEY__{group};
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (!key || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    IniDocument document;
    IniValue value;
    if (!loadSettings(&document) || !document.value(settingsKey(key, name), &value))
        return ERROR_FILE_NOT_FOUND;

    std::u16string payload;
    DWORD valueType = REG_SZ;
    switch (value.kind) {
    case IniValue::Kind::String:
        payload = value.text + u'\0';
        break;
    case IniValue::Kind::StringList:
        valueType = REG_MULTI_SZ;
        for (const WString& item : value.list)
            payload += item + u'\0';
        payload += u'\0';
        break;
    case IniValue::Kind::Other:
        valueType = REG_BINARY;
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
    if (!key || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || (!data && size > 0))
        return ERROR_INVALID_PARAMETER;
    WString text(size / sizeof(char16_t), u'\0');
    if (size > 0)
        std::memcpy(&text[0], data, text.size() * sizeof(char16_t));
    const size_t nul = text.find(u'\0');
    if (nul != WString::npos)
        text.resize(nul);
    IniDocument document;
    loadSettings(&document); // a missing file starts empty
    document.setString(settingsKey(key, name), text);
    return writeFileAtomic(settingsFilePath(), document.bytes(), nullptr) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    if (!key || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    IniDocument document;
    if (!loadSettings(&document) || !document.remove(settingsKey(key, name)))
        return ERROR_FILE_NOT_FOUND;
    return writeFileAtomic(settingsFilePath(), document.bytes(), nullptr) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key)
{
    if (!key || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}
