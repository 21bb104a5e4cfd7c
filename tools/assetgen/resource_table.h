// Resource tables compiled into a program: assetgen writes them as C++ sources that hand their
// entries to host::addResources once.
#pragma once
#include <string>
#include <vector>

struct TableResource {
    std::string type;  // "WAVE", "ICON", "BITMAP"
    std::string name;  // "SE00", "101"
    std::vector<unsigned char> bytes;
};

// Writes `path` (through a temporary file and a rename): one byte array per resource, the table,
// and `void <registerFunction>()`, declared in `header`, which registers the table once.
bool writeResourceTable(const std::string& path, const std::string& what, const std::string& header,
                        const std::string& registerFunction, const std::vector<TableResource>& resources);
