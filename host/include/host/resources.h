// Stands in for the resources compiled into a program: found by name and type, mapped for good.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

struct ResourceEntry {
    const char* type;  // "WAVE", ...
    const char* name;  // "SE00", ...
    const std::uint8_t* data;
    std::size_t size;
};

// Makes a program's table of resources known; the entries stay valid for the life of the program.
// A table added later is searched first.
void addResources(const ResourceEntry* entries, std::size_t count);
// Forgets a table added before (tests lay their own resources over the program's).
void removeResources(const ResourceEntry* entries);

// FindResource + LoadResource + LockResource + SizeofResource: the data of the resource of that
// name and type (names and types compare without regard to case), or false.
bool findResource(const char* name, const char* type, const std::uint8_t** data, std::size_t* size);

}  // namespace host
