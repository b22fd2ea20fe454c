#include <cstdio>

int main() {
    std::fputs("usage: zel-tool COMMAND ...\n", stderr);
    return 2;
}
