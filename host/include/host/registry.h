// Stands in for the registry: keys by path and their DWORD and string values, in one per-user store.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// The result codes callers branch on, with the platform's values.
enum class RegResult : std::int32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_BAD_ARGUMENTS = 160,
    ERROR_MORE_DATA = 234,
};

enum class RegType : std::uint32_t { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4 };

// The top-level keys; the store keeps them apart by name.
enum class RegRoot : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

using RegistryKey = std::uintptr_t;  // 0 = none

// Opens an existing key (paths use '\' and compare without regard to case).
RegResult regOpenKey(RegRoot root, const std::string& path, RegistryKey& out);
// Opens a key, creating it and its parents when missing.
RegResult regCreateKey(RegRoot root, const std::string& path, RegistryKey& out);
RegResult regCloseKey(RegistryKey key);
// Reads a value into `data` (at most `size` bytes); `size` becomes the value's length.
// ERROR_MORE_DATA when the buffer is too small, ERROR_FILE_NOT_FOUND when the value is missing.
RegResult regQueryValue(RegistryKey key, const std::string& name, RegType& type, void* data, std::uint32_t& size);
// Sets a value; a REG_DWORD takes 4 bytes, a REG_SZ its text with or without the closing zero.
RegResult regSetValue(RegistryKey key, const std::string& name, RegType type, const void* data, std::uint32_t size);
// Every write reaches the store at once; flushing only checks the handle.
RegResult regFlushKey(RegistryKey key);

// Conveniences over the calls above.
RegResult regQueryDword(RegistryKey key, const std::string& name, std::uint32_t& value);
RegResult regSetDword(RegistryKey key, const std::string& name, std::uint32_t value);
RegResult regQueryString(RegistryKey key, const std::string& name, std::string& value);
RegResult regSetString(RegistryKey key, const std::string& name, const std::string& value);

// The store's file: <home>/registry.reg.
std::string registryPath();

}  // namespace host
