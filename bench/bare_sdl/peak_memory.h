#pragma once
// The process's own peak resident memory (VmHWM), written to the file named by
// RICOCHET_PEAK_MEMORY_FILE, for tools/startup_compare.py. Read inside the process: the
// rusage a parent gets also counts the memory of the parent it was forked from.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

inline void WritePeakMemory() {
    const char* out = getenv("RICOCHET_PEAK_MEMORY_FILE");
    if (!out || !*out) return;
    char status[8192];
    int in = open("/proc/self/status", O_RDONLY);
    if (in < 0) return;
    ssize_t n = read(in, status, sizeof status - 1);
    close(in);
    if (n <= 0) return;
    status[n] = 0;
    const char* line = strstr(status, "VmHWM:");
    if (!line) return;
    const char* end = strchr(line, '\n');
    int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line, end ? size_t(end - line + 1) : strlen(line));
    (void)ignored;
    close(fd);
}
