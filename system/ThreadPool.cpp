#include "system/ThreadPool.h"

namespace ThreadPool {

std::queue<Task, std::deque<Task>> mTasks;

void Init(int /*threads*/) {}
void Shutdown() {}
void EnqueueTask(std::function<void(void*)> /*task*/, void* /*data*/) {}
int ConsumeThread(void* /*data*/) {
    return 0;
}

}  // namespace ThreadPool
