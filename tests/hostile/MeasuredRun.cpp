// Runs a command and writes its largest resident size, in kilobytes, to
// the file named first: `measured-run RESULT PROGRAM ARGUMENTS...`. A
// process started straight from a large one (a test holding big pictures)
// would count that one's pages as its own; started from this small one, it
// counts only its own and those of the processes it waited for.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 125;
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) < 0)
        return 125;
    if (std::FILE *result = std::fopen(argv[1], "w")) {
        std::fprintf(result, "%ld\n", usage.ru_maxrss);
        std::fclose(result);
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
