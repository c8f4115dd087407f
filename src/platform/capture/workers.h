#pragma once
// The capture's workers: copies of the capture process, forked once the options are checked and
// before SDL starts, each drawing pieces of the run (segments.h) while the process that forked
// them runs the rules alone for the sound, and waits. Each runs the rules from the start, at their
// speed where it draws nothing; one that finishes a piece takes the first piece nobody has taken,
// so that none waits while others have several left. POSIX only; elsewhere there is one job.
#include <string>

// The most workers a capture forks (--jobs).
constexpr int kMaxJobs = 64;

// Whether this build can fork workers.
bool WorkersAvailable();
// The jobs a capture runs when --jobs is not given, from the cores this process may use.
int DefaultJobs();

class Workers {
public:
    // Forks `jobs` workers. In a worker, answers its index 0 .. jobs - 1; in the process that forked
    // them, -1. False in `ok` when a fork failed (those made are stopped).
    int Fork(int jobs, bool& ok);
    int jobs() const { return jobs_; }

    // In a worker: the next piece no worker has taken, now this one's (pieces are taken in order).
    long Claim();
    // In a worker: the presents it has drawn so far.
    void Report(int index, long drawn);
    // The presents every worker has drawn.
    long Drawn() const;

    // Collects the workers that ended, without waiting. True once all have ended, all of them
    // well; a worker that failed is described in `failure`.
    bool Ended(std::string& failure);
    // Ends every worker still running (SIGTERM) and waits for them.
    void Stop();

private:
    struct Shared;
    Shared* shared_ = nullptr;
    int jobs_ = 0;
    int pids_[kMaxJobs] = {};
    int running_ = 0;
};
