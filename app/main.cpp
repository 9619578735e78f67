#include <cstdio>

int main() {
    std::puts("blocktime");
    return 0;
}
