// What the benches that read their own arguments do with one none of their options took.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// --help (or -h) prints the usage and ends the bench; anything else, an unknown argument or an
// option without its value, is refused with the usage and status 2, before anything runs.
[[noreturn]] inline void endOnArgument(const std::string &argument, const char *usage)
{
    if (argument == "--help" || argument == "-h") {
        std::fputs(usage, stdout);
        std::exit(0);
    }
    std::fprintf(stderr, "unknown argument, or an option without its value: %s\n%s",
        argument.c_str(), usage);
    std::exit(2);
}

} // namespace bench
