// Prints a sanitizer's stack trace of this program, built with the tree's flags: a check reads the
// file that the trace names for it.
#include <sanitizer/common_interface_defs.h>

int main(void) {
    __sanitizer_print_stack_trace();
    return 0;
}
