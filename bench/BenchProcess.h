// Running one contender of a benchmark: ours or a peer tool, each in a
// child process of its own, so that its peak memory is its own and a
// contender that runs away can be stopped.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Measure {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
    bool timedOut = false;
};

// Runs `work` in a child process; its return value 0 means success. After
// `timeLimit` seconds (0: none) the child is stopped with everything it
// started: it leads a process group of its own, so a peer's helpers don't
// go on writing after it.
inline Measure RunChild(const std::function<int()> &work, unsigned timeLimit = 0)
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        _exit(work());
    }
    Measure m;
    int status = 0;
    rusage usage{};
    while (pid > 0) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            m.ok = !m.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            m.peakKb = usage.ru_maxrss;
            break;
        }
        if (done < 0)
            break;
        if (timeLimit && !m.timedOut && std::chrono::steady_clock::now() - start > std::chrono::seconds(timeLimit)) {
            m.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
        // A millisecond between looks: contenders that take a tenth of a
        // second were timed to the next 20 ms look, a fifth of their time.
        usleep(1000);
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

// Replaces the (child) process with a peer tool; its output goes to
// /dev/null, since only its exit code matters and its chatter would drown
// the table. Returns 127 when the tool can't be started.
inline int Exec(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
        return 127;
    execvp(args[0], args.data());
    return 127;
}

// Ours (the first of `results`) as multiples of each peer that ran to its
// end, in time and peak memory; contenders[i].name names results[i].
template <class Contender>
void PrintRatios(const std::vector<Measure> &results, const std::vector<Contender> &contenders, const char *indent = "")
{
    const Measure &ours = results.front();
    for (size_t i = 1; i < results.size(); ++i) {
        const Measure &p = results[i];
        if (!p.ok || p.seconds <= 0 || p.peakKb <= 0)
            continue;
        std::printf("%svs %-22s time x%.2f  memory x%.2f\n", indent, contenders[i].name.c_str(),
                    ours.seconds / p.seconds, double(ours.peakKb) / double(p.peakKb));
    }
}

}  // namespace bench
