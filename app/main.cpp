#include "app/Startup.h"

// The process has no fourth, Apple-specific argument vector on this platform.
int main(int argc, char** argv, char** envp) {
    return dorvo::ProcessEntry(argc, argv, envp, nullptr);
}
