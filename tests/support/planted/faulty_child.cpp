#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// A program that misbehaves as its argument says, for the tests of the test
// support: "overflow" (a signed overflow), "leak" (a block nobody frees, then a
// normal end), "exit" (ends at once with code 3), "abort" (dies of SIGABRT);
// with no argument it runs until it is killed.
namespace {
[[gnu::noinline]] void leak()
{
    void *volatile block = std::malloc(64);
    (void)block;
}
} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "overflow") == 0) {
        volatile int big = INT_MAX;
        std::printf("%d\n", big + argc);
    } else if (std::strcmp(mode, "leak") == 0) {
        leak();
    } else if (std::strcmp(mode, "exit") == 0) {
        return 3;
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else {
        for (;;)
            pause();
    }
    return 0;
}
