// assetgen: builds every data file the game and its tools read, into one program directory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/art.h"
#include "generator.h"
#include "picture.h"

// Turns the command line into options, then runs the registered generators one after another,
// stopping with exit code 1 at the first that fails; a missing output directory gives 2.
// Registration happens in constructors of static objects in other source files, whose order is not
// fixed, so the list is a function-local static, built on the first call.
std::vector<Generator>& generators() {
    static std::vector<Generator> all;
    return all;
}

int main(int argc, char** argv) {
    GeneratorOptions options;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--test-bank") == 0) {
            options.testBank = true;
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
            options.contactSheet = true;
            // Sets the same filter as --only, so whichever of these options comes last wins.
            only = "contact-sheet";
        } else if (std::strcmp(argv[i], "--frame-sheet") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
            options.frameSheet = true;
            only = "frame-sheet";
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--edition") == 0 && i + 1 < argc) {
            setEditionName(argv[++i]);
        }
    }
    if (options.outDir.empty()) {
        std::fprintf(stderr, "usage: assetgen --out <program-dir> [--test-bank] [--only <generator>] [--edition <name>] | --contact-sheet <dir> | --frame-sheet <dir>\n");
        return 2;
    }
    // Generators see the filter too: image-resources, for one, writes nothing unless it was named.
    options.only = only;
    std::filesystem::create_directories(options.outDir);
    // Sorts a copy, leaving the registry in registration order; generators with equal order values
    // run in no guaranteed sequence.
    auto list = generators();
    std::sort(list.begin(), list.end(), [](const Generator& a, const Generator& b) { return a.order < b.order; });
    for (const auto& g : list) {
        if (!only.empty() && only != g.name) continue;
        if (!g.run(options)) {
            std::fprintf(stderr, "assetgen: %s failed\n", g.name);
            return 1;
        }
    }
    return 0;
}

// Built on first use, so a picture provider can register before main starts.
std::vector<PictureProviderEntry>& pictureProviders() {
    static std::vector<PictureProviderEntry> all;
    return all;
}
