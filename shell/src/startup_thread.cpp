// The start-up thread: POSIX threads, since std::thread cannot choose its stack size.
#include "startup_thread.hpp"

#include <pthread.h>

namespace shell {
namespace {

void* trampoline(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}

}  // namespace

bool run_on_startup_thread(const std::function<void()>& work) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return false;
    }
    pthread_t thread;
    bool started =
        pthread_attr_setstacksize(&attr, kStartupStackBytes) == 0 &&
        pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attr);
    if (started) {
        pthread_join(thread, nullptr);
    }
    return started;
}

}  // namespace shell
