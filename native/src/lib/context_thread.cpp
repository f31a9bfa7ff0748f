/*
 * Runs a context-building function on its own thread with a stack of kContextThreadStack bytes and
 * waits for it. Job carries the function in and the built context or the failure text out. Failure
 * to create the thread, or a build that throws, ends the process with status 101.
 */
#include "lib/context_thread.hpp"

#include <pthread.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "handover/system_error.hpp"

namespace korvane {
namespace {

struct Job {
  const std::function<shell::AppContext()>* build;
  std::optional<shell::AppContext> context;
  std::string failure;
};

// Exceptions are caught here because one escaping a thread's start routine would call
// std::terminate.
void* work(void* data) {
  auto* job = static_cast<Job*>(data);
  pthread_setname_np(pthread_self(), "create-context");
  try {
    job->context = (*job->build)();
  } catch (const std::exception& error) {
    job->failure = error.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

}  // namespace

shell::AppContext build_context_on_thread(const std::function<shell::AppContext()>& build) {
  Job job{&build, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  int status = pthread_create(&thread, &attributes, work, &job);
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    std::cerr << "unable to create thread with 8MiB stack: " << platform::system_error_text(status) << "\n";
    std::exit(101);
  }
  // The join must come before Job is read, because the thread writes to it and it lives on this
  // stack.
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::cerr << "the generated context failed during creation: " << job.failure << "\n";
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace korvane
