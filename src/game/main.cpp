#include <cstdio>

int main(int argc, char** argv) {
    std::puts("ricochet");
    return 0;
}
