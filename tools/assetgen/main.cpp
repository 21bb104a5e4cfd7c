// assetgen: builds every data file the game and its tools read, into one program directory.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: assetgen --out <program-dir>\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    return 0;
}
