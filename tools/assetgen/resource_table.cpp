/*
 * Builds the whole C++ source as one string, then writes it to a side file and renames that over
 * the target. A write that reports failure returns false before the target is touched. Arrays and
 * table rows are tied together by the resource's index.
 */
#include "resource_table.h"

#include <cstdio>
#include <fstream>

bool writeResourceTable(const std::string& path, const std::string& what, const std::string& header,
                        const std::string& registerFunction, const std::vector<TableResource>& resources) {
    std::string text = "// Made by assetgen: " + what + " compiled into the program.\n" +
                       "#include \"host/resources.h\"\n#include \"" + header + "\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        // Arrays are numbered because a resource name such as "101" is no C++ identifier.
        text += "const unsigned char data" + std::to_string(i) + "[] = {";
        const auto& bytes = resources[i].bytes;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (k % 40 == 0) text += "\n";
            text += std::to_string(bytes[k]);
            text += ',';
        }
        text += "\n};\n";
    }
    text += "const host::ResourceEntry kTable[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const std::string data = "data" + std::to_string(i);
        text += "    {\"" + resources[i].type + "\", \"" + resources[i].name + "\", " + data + ", sizeof " + data + "},\n";
    }
    // The comma expression gives the function-local static a value, so addResources runs on the
    // first call only.
    text += "};\n}  // namespace\n\nvoid " + registerFunction +
            "() {\n"
            "    static const bool registered = (host::addResources(kTable, sizeof kTable / sizeof kTable[0]), true);\n"
            "    (void)registered;\n}\n";
    // The inner block closes the stream before the rename.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}
