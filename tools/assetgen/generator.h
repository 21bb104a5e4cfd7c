// assetgen's generators: each writes one kind of data file into the program directory. A generator
// registers itself from its own file, so adding a kind of content touches no other file.
#pragma once
#include <string>
#include <vector>

struct GeneratorOptions {
    std::string outDir;      // the program directory
    bool testBank = false;   // flat pictures whose colour encodes their number
    std::string only;        // the one generator named by --only, "" when all run
    bool contactSheet = false;  // write the contact sheet of every picture into outDir
    bool frameSheet = false;    // lay the PNG files of outDir out on one sheet
};

using GeneratorFn = bool (*)(const GeneratorOptions& options);

struct Generator {
    const char* name;
    int order;  // generators run by rising order
    GeneratorFn run;
};

std::vector<Generator>& generators();

struct RegisterGenerator {
    RegisterGenerator(const char* name, int order, GeneratorFn run) { generators().push_back({name, order, run}); }
};
