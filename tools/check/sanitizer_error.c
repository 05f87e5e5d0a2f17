// Shifts further than an int holds, so that the undefined-behaviour sanitizer reports it: a check
// reads the file that the report's first line names. The shift comes from the argument count, so
// that the compiler cannot see it coming.
int main(int argc, char** argv) {
    (void)argv;
    int shift = argc + 40;
    return 1 << shift;
}
