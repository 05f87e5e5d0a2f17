/*
 * Adds one to the largest int inside std::plus when run without arguments, so the signed overflow
 * happens within a library header.
 */
#include <functional>
#include <limits>
int main(int argc, char**) {
    // With no arguments argc is 1, which gives exactly max(); taking the value from argc keeps it
    // from being a constant.
    int x = std::numeric_limits<int>::max() - 1 + argc;
    return std::plus<int>()(x, 1);
}
