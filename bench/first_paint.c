/* first_paint SHIM PROGRAM [ARG...]: starts PROGRAM with SHIM preloaded, prints the milliseconds
 * from just before the spawn to its first picture put into a window, and kills it. */
#define _GNU_SOURCE
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first_paint SHIM PROGRAM [ARG...]\n");
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    char fd[16];
    snprintf(fd, sizeof fd, "%d", fds[1]);
    setenv("FIRST_PAINT_FD", fd, 1);
    setenv("LD_PRELOAD", argv[1], 1);
    const int64_t start = now_ns();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setpgid(0, 0);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    close(fds[1]);
    struct pollfd p = {fds[0], POLLIN, 0};
    int64_t painted = 0;
    const int ok = poll(&p, 1, 20000) == 1 && read(fds[0], &painted, sizeof painted) == (ssize_t)sizeof painted;
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    if (!ok) {
        fprintf(stderr, "first_paint: %s never painted\n", argv[2]);
        return 1;
    }
    printf("%.3f\n", (painted - start) / 1e6);
    return 0;
}
