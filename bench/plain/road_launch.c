/* Starts a program and writes what the kernel counted of it into a file:
 * its processor time (user and system, microseconds), its peak resident
 * memory (kB) and its exit status, on one line. The whole-road benchmark
 * starts every program through it: the peak memory the kernel counts for
 * a process includes that of the process that started it (exec keeps the
 * mark of the memory it replaces), and this small program holds little.
 * Arguments: figures file, program, its arguments. */
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: road_launch FIGURES PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], NULL, NULL, argv + 2, environ) != 0) return 127;
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return 127;
    FILE* out = fopen(argv[1], "w");
    if (out == NULL) return 127;
    fprintf(out, "%lld %lld %ld %d\n", (long long)usage.ru_utime.tv_sec * 1000000 + usage.ru_utime.tv_usec,
            (long long)usage.ru_stime.tv_sec * 1000000 + usage.ru_stime.tv_usec, usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return fclose(out) == 0 ? 0 : 127;
}
