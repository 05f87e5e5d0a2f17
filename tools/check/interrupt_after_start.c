// Preloaded into a shell (LD_PRELOAD) for the check that an interrupted run stops what it started:
// the shell is interrupted in the instant after it starts its first process, before it runs
// another command, as a Ctrl-C that comes just then. The shell should drop LD_PRELOAD from what it
// hands on, so that the processes it starts run as they would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

pid_t fork(void) {
    static pid_t (*real_fork)(void);
    static int interrupted;
    if (!real_fork) real_fork = (pid_t (*)(void))dlsym(RTLD_NEXT, "fork");
    pid_t pid = real_fork();
    if (pid > 0 && !interrupted) {
        interrupted = 1;
        raise(SIGINT);
    }
    return pid;
}
