/*
 * Runs LevelValidator over each named file and goes on after a bad one. Exits 0 when nothing was
 * found, 1 when a file could not be opened or has problems, 2 on wrong usage.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/levels/LevelValidator.h"

// level_tool check FILE...: print every problem the validator finds, one a line.
int main(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "check") != 0) {
        std::fprintf(stderr, "usage: level_tool check FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        // Binary mode keeps gzip bytes unchanged on platforms that translate line ends.
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            status = 1;
            continue;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& problem : game::LevelValidator::Check(bytes, argv[i])) {
            std::printf("%s\n", problem.c_str());
            status = 1;
        }
    }
    return status;
}
