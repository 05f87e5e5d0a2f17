// Linked into every program of a sanitized build. A sanitizer's report names a source as the
// debug information does, the compile folder joined to the path from it to the file
// (build/sanitize/../../src/...); the report leaves out that folder and the climb back to the
// tree's root, so that it names src/... from the root, where a reader opens it. Options given in
// the environment still come after these.
#define CB_SANITIZER_HOOK                                                                        \
    __attribute__((no_sanitize("address", "thread", "undefined"), visibility("default"), used))

#define CB_SANITIZER_OPTIONS "strip_path_prefix=" CB_BUILD_FROM_ROOT "/" CB_ROOT_FROM_BUILD "/"

CB_SANITIZER_HOOK const char* __asan_default_options(void);
CB_SANITIZER_HOOK const char* __ubsan_default_options(void);
CB_SANITIZER_HOOK const char* __lsan_default_options(void);
CB_SANITIZER_HOOK const char* __tsan_default_options(void);

const char* __asan_default_options(void) { return CB_SANITIZER_OPTIONS; }
const char* __ubsan_default_options(void) { return CB_SANITIZER_OPTIONS; }
const char* __lsan_default_options(void) { return CB_SANITIZER_OPTIONS; }
const char* __tsan_default_options(void) { return CB_SANITIZER_OPTIONS; }
