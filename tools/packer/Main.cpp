/*
 * Builds all files in memory before writing the first, so a faulty manifest leaves the data folder
 * untouched and gives a failing exit code.
 */
#include "tools/packer/Manifest.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: packer MANIFEST DATA_FOLDER\n";
        return EXIT_FAILURE;
    }
    try {
        packer::writeFiles(packer::buildManifest(argv[1]), argv[2]);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
