#pragma once

#include "player/Pexor.h"
#include "player/device_sources.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What the live inputs keep in the control: the capture device tables and the workers of
// OpenLive. A worker writes the control only while its OpenLive waits for it, under lock.
struct pexorin::LiveJob {
    int videoIndex = 0, inputIndex = 0, width = 0, height = 0, audioIndex = 0;
    bool abandoned = false; // OpenLive has returned: the worker writes nothing more
    bool finished = false;
    std::vector<int32_t> debugCodes; // shown by OpenLive on the control's thread
};

struct Pexor::Live {
    using Job = pexorin::LiveJob;

    std::mutex lock;
    std::condition_variable done;
    std::array<pexorin::DevicePtr, 100> video;
    std::array<pexorin::DevicePtr, 100> audio;
    int waitMs = 10000;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> workers;

    ~Live()
    {
        {
            std::lock_guard guard(lock);
            for (auto &w : workers)
                w.first->abandoned = true;
        }
        for (auto &w : workers)
            w.second.join();
    }
};
