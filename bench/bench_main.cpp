// The benchmark program: every registered benchmark in a child process of its own (the display's
// benchmarks switch the host to its headless backend and virtual clock, which must not reach the
// others), then the figures of whole frames and whole programs, side by side with their references.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "figures.h"

namespace {

// One line a run: the benchmarks' own table, without the library's per-process header.
class LineReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                std::printf("%-34s ERROR: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
                continue;
            }
            const char* unit = benchmark::GetTimeUnitString(r.time_unit);
            std::printf("%-34s %10.3f %-2s %10.3f %-2s %10lld", r.benchmark_name().c_str(), r.GetAdjustedRealTime(), unit,
                        r.GetAdjustedCPUTime(), unit, static_cast<long long>(r.iterations));
            for (const auto& [name, counter] : r.counters) std::printf(" %s=%.4g", name.c_str(), counter.value);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
};

// The names of the registered benchmarks that the filter (if any) selects, as the library lists them.
std::vector<std::string> benchmarkNames(const std::string& filter) {
    std::vector<std::string> args{"/proc/self/exe", "--benchmark_list_tests=true"};
    if (!filter.empty()) args.push_back("--benchmark_filter=" + filter);
    std::vector<std::string> names;
    std::string out = captureOutput(args);
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty()) names.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return names;
}

std::string exactPattern(const std::string& name) {
    std::string p = "^";
    for (char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) p += '\\';
        p += c;
    }
    return p + "$";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--minimal-sdl-loop") == 0) return minimalSdlLoop(argc > 2 ? argv[2] : nullptr);
    bool figures = true, listOnly = false;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-figures") == 0) figures = false;
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0) filter = argv[i] + 19;
        if (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0) listOnly = true;
    }
    benchmark::Initialize(&argc, argv);
    if (listOnly) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    std::printf("%-34s %13s %13s %10s\n", "benchmark (each in its own process)", "time", "CPU", "iterations");
    std::fflush(stdout);
    for (const std::string& name : benchmarkNames(filter)) {
        const pid_t pid = fork();
        if (pid == 0) {
            LineReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter, exactPattern(name));
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
    }
    if (figures) printFigures();
    return 0;
}
