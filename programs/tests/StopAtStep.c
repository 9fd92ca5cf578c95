/* Preloaded into a program under test: counts the calls that change the file system below a folder and kills
 * the process for real (SIGKILL, as a power cut or kill -9 stops it) just before the chosen one. Each counted
 * call is written down "<number> <call> <path>" so that a test can choose where to stop it next.
 *   STITCHORA_STEP_UNDER  the folder whose changes are counted (nothing is counted without it)
 *   STITCHORA_STEP_LOG    where the calls are written down
 *   STITCHORA_STEP_KILL   the number of the call that does not happen: the process dies there
 *   STITCHORA_STEP_PROGRAM the program counted (the tools it starts inherit the library and are not counted)
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static long g_count = 0;

static void Step(const char* call, const char* path) {
    const char* program = getenv("STITCHORA_STEP_PROGRAM");
    if (program == NULL || strcmp(program, program_invocation_short_name) != 0)
        return;
    const char* under = getenv("STITCHORA_STEP_UNDER");
    if (under == NULL || *under == '\0' || path == NULL || strncmp(path, under, strlen(under)) != 0)
        return;
    pthread_mutex_lock(&g_lock);
    const long number = ++g_count;
    const char* kill_at = getenv("STITCHORA_STEP_KILL");
    const int dies = kill_at != NULL && atol(kill_at) == number;
    const char* log = getenv("STITCHORA_STEP_LOG");
    if (log != NULL) {
        static int (*real_open)(const char*, int, ...);
        if (real_open == NULL)
            real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
        const int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[4200];
            const int size = snprintf(line, sizeof line, "%ld %s %s%s\n", number, call, path, dies ? " (killed)" : "");
            if (size > 0 && write(fd, line, (size_t)size < sizeof line ? (size_t)size : sizeof line - 1) < 0) {
            }
            close(fd);
        }
    }
    if (dies)
        kill(getpid(), SIGKILL);
    pthread_mutex_unlock(&g_lock);
}

#define REAL(name) \
    static __typeof__(name)* real_##name; \
    if (real_##name == NULL) \
    real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

static int Writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    REAL(open);
    if (Writes(flags))
        Step("open", path);
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    REAL(open64);
    if (Writes(flags))
        Step("open", path);
    return real_open64(path, flags, mode);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    Step("rename", to);
    return real_rename(from, to);
}

int link(const char* from, const char* to) {
    REAL(link);
    Step("link", to);
    return real_link(from, to);
}

int symlink(const char* from, const char* to) {
    REAL(symlink);
    Step("symlink", to);
    return real_symlink(from, to);
}

int unlink(const char* path) {
    REAL(unlink);
    Step("unlink", path);
    return real_unlink(path);
}

int rmdir(const char* path) {
    REAL(rmdir);
    Step("rmdir", path);
    return real_rmdir(path);
}

int mkdir(const char* path, mode_t mode) {
    REAL(mkdir);
    Step("mkdir", path);
    return real_mkdir(path, mode);
}

int chmod(const char* path, mode_t mode) {
    REAL(chmod);
    Step("chmod", path);
    return real_chmod(path, mode);
}

int remove(const char* path) {
    REAL(remove);
    Step("remove", path);
    return real_remove(path);
}

int unlinkat(int dir, const char* path, int flags) {
    REAL(unlinkat);
    Step(flags & AT_REMOVEDIR ? "rmdir" : "unlink", path);
    return real_unlinkat(dir, path, flags);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    Step("rename", to);
    return real_renameat(fromDir, from, toDir, to);
}

int mkdirat(int dir, const char* path, mode_t mode) {
    REAL(mkdirat);
    Step("mkdir", path);
    return real_mkdirat(dir, path, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    REAL(openat);
    if (Writes(flags))
        Step("open", path);
    return real_openat(dir, path, flags, mode);
}
