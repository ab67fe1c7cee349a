#pragma once
// The thread-pool interface start-up initialises and shutdown closes. It has no implementation on
// this platform: nothing is started and nothing enqueues.

#include <deque>
#include <functional>
#include <queue>

namespace ThreadPool {

struct Task {
    std::function<void(void*)> function;
    void* data = nullptr;
};

extern std::queue<Task, std::deque<Task>> mTasks;

void Init(int threads);
void Shutdown();
void EnqueueTask(std::function<void(void*)> task, void* data);
// A worker's body; never started.
int ConsumeThread(void* data);

}  // namespace ThreadPool
