// Running a piece of a test without root's rights, so that folder and file permissions apply.
#pragma once

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The exit code of a child that could not give up root's rights.
constexpr int kCannotDropRights = 77;

// Runs `work` in a child process as the user nobody when running as root (root ignores
// permissions), else as the current user. Returns the child's exit code: 0 when `work`
// returned true, 1 when false, kCannotDropRights when the child could not become nobody.
inline int runUnprivileged(const std::function<bool()> &work)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(kCannotDropRights);
        }
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
