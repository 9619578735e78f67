/*
 * Loads a sprite folder through AtlasBuilder and writes the result under a name; exits 2 on wrong
 * usage, 1 when loading or writing fails.
 */
#include <cstdio>
#include <string>

#include "AtlasBuilder.h"

// atlas_tool <sprite folder> <output folder> <collection name>
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: atlas_tool <sprite folder> <output folder> <name>\n");
        return 2;
    }
    atlas::AtlasBuilder builder;
    if (!builder.Load(argv[1]) || !builder.Write(argv[2], argv[3])) {
        std::fprintf(stderr, "atlas_tool: %s\n", builder.error().c_str());
        return 1;
    }
    return 0;
}
