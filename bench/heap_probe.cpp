// Preloaded into the program by soak_bench: once a second it writes the heap's own counts
// (mallinfo2, all arenas summed) and the number of arenas to the file named by
// KELVANE_HEAP_PROBE, replaced whole so that a reader never sees half a line. It runs only in
// the program named by KELVANE_HEAP_PROBE_FOR (a file name), not in the launchers before it,
// and the programs it starts do not inherit it. With KELVANE_HEAP_PROBE_TRIM=N it also gives the
// heap's free pages back (malloc_trim) every N seconds, and counts how long that took: what the
// resident memory then loses is what the allocator kept.
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Plain buffers: the probe starts before this library's own objects are built.
char g_path[4096];
char g_temporary[4096 + 8];
int g_trimEvery = 0;

int arenas()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f)
        return -1;
    malloc_info(0, f);
    std::fclose(f);
    int count = 0;
    for (const char *p = text; (p = std::strstr(p, "<heap nr=")); ++p)
        ++count;
    std::free(text);
    return count;
}

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void *probe(void *)
{
    double trimMs = 0, trimMaxMs = 0;
    for (int second = 1;; ++second) {
        ::sleep(1);
        if (g_trimEvery > 0 && second % g_trimEvery == 0) {
            const double start = now();
            malloc_trim(0);
            trimMs = (now() - start) * 1000;
            trimMaxMs = trimMs > trimMaxMs ? trimMs : trimMaxMs;
        }
        const struct mallinfo2 m = mallinfo2();
        FILE *f = std::fopen(g_temporary, "w");
        if (!f)
            continue;
        // arena: bytes from sbrk and the other arenas' heaps; uordblks in use; fordblks free;
        // hblkhd in blocks of their own (mmap); keepcost the top chunk's releasable bytes.
        std::fprintf(f,
            "arena %zu inuse %zu free %zu mmap %zu mmapcount %zu keepcost %zu arenas %d trimms %.2f "
            "trimmaxms %.2f\n",
            m.arena, m.uordblks, m.fordblks, m.hblkhd, m.hblks, m.keepcost, arenas(), trimMs,
            trimMaxMs);
        std::fclose(f);
        std::rename(g_temporary, g_path);
    }
    return nullptr;
}

__attribute__((constructor)) void startProbe()
{
    const char *path = std::getenv("KELVANE_HEAP_PROBE");
    const char *program = std::getenv("KELVANE_HEAP_PROBE_FOR");
    if (!path || !*path || std::strlen(path) >= sizeof g_path || !program)
        return;
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return;
    exe[length] = '\0';
    const char *slash = std::strrchr(exe, '/');
    if (std::strcmp(slash ? slash + 1 : exe, program) != 0)
        return;
    std::strcpy(g_path, path);
    std::snprintf(g_temporary, sizeof g_temporary, "%s.new", path);
    if (const char *trim = std::getenv("KELVANE_HEAP_PROBE_TRIM"))
        g_trimEvery = std::atoi(trim);
    ::unsetenv("KELVANE_HEAP_PROBE_TRIM");
    ::unsetenv("KELVANE_HEAP_PROBE");
    ::unsetenv("KELVANE_HEAP_PROBE_FOR");
    ::unsetenv("LD_PRELOAD");
    pthread_t thread;
    if (pthread_create(&thread, nullptr, probe, nullptr) == 0) {
        pthread_setname_np(thread, "heap probe");
        pthread_detach(thread);
    }
}

} // namespace
