// Preloaded into the program by soak_bench: once a second it writes the heap's own counts
// (mallinfo2, all arenas summed) and the number of arenas to the file named by
// KELVANE_HEAP_PROBE, replaced whole so that a reader never sees half a line. Programs the
// program starts do not inherit it.
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Plain buffers: the probe starts before this library's own objects are built.
char g_path[4096];
char g_temporary[4096 + 8];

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

void *probe(void *)
{
    for (;;) {
        ::sleep(1);
        const struct mallinfo2 m = mallinfo2();
        FILE *f = std::fopen(g_temporary, "w");
        if (!f)
            continue;
        // arena: bytes from sbrk and the other arenas' heaps; uordblks in use; fordblks free;
        // hblkhd in blocks of their own (mmap); keepcost the top chunk's releasable bytes.
        std::fprintf(f, "arena %zu inuse %zu free %zu mmap %zu mmapcount %zu keepcost %zu arenas %d\n",
            m.arena, m.uordblks, m.fordblks, m.hblkhd, m.hblks, m.keepcost, arenas());
        std::fclose(f);
        std::rename(g_temporary, g_path);
    }
    return nullptr;
}

__attribute__((constructor)) void startProbe()
{
    const char *path = std::getenv("KELVANE_HEAP_PROBE");
    if (!path || !*path || std::strlen(path) >= sizeof g_path)
        return;
    std::strcpy(g_path, path);
    std::snprintf(g_temporary, sizeof g_temporary, "%s.new", path);
    ::unsetenv("KELVANE_HEAP_PROBE");
    ::unsetenv("LD_PRELOAD");
    pthread_t thread;
    if (pthread_create(&thread, nullptr, probe, nullptr) == 0) {
        pthread_setname_np(thread, "heap probe");
        pthread_detach(thread);
    }
}

} // namespace
