#include <cstdio>
#include <cstring>

#include "dump_measurement.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "dump-measurement") == 0)
        return zel::tool::dumpMeasurement(argc - 2, argv + 2);
    std::fputs("usage: zel-tool COMMAND ...\n", stderr);
    return 2;
}
